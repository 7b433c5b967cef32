// Opening each pop-up of the study pages as the study screen does: made, given its content,
// converted from the books' markup and laid out. The text pop-up holds a 200-block dialogue,
// the word card a long entry; the grammar note and the translation card hold a few paragraphs.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/ui/Screen.h"
#include "study/ModelWordNode.h"
#include "study/PopGramarView.h"
#include "study/PopTextView.h"
#include "study/PopTranslateAndGramarView.h"
#include "study/PopWordView.h"

namespace parlivo {
namespace {

// With these values the scaled sizes below come out plain: kWidth * 150 / 768 is 150 and kHeight *
// 64 / 1024 is 64. Being doubles, they keep the divisions from truncating.
constexpr double kWidth = 768;
constexpr double kHeight = 1024;

// Two speakers taking turns, each block one utterance of the markup the books hold.
std::string dialogue(int blocks) {
    std::string text = "1|";
    for (int block = 0; block < blocks; ++block) {
        text +=
            "<TEXTFORMAT LEADING=\"2\"><P ALIGN=\"LEFT\"><FONT FACE=\"Arial\" SIZE=\"20\" COLOR=\"#333333\">";
        // Block 0 is Tom's and block 1 Ann's, so 200 blocks give each speaker 100 lines.
        text += block % 2 == 0 ? "<B>Tom:</B> " : "<B>Ann:</B> ";
        // The block number keeps the utterances from being identical, and &#xA; is the character
        // reference for a line feed, so each one carries a break inside its paragraph.
        text +=
            "Line " + std::to_string(block) + ": shall we meet at the <I>library</I> after school&#xA;today?";
        text += "</FONT></P></TEXTFORMAT>";
    }
    return text;
}

std::shared_ptr<ModelWordNode> longEntry() {
    auto node = std::make_shared<ModelWordNode>();
    node->word = "run";
    node->entry = "run";
    node->frequency = "★★★★★";
    node->pronunciationPath = "/nowhere/run.mp3";
    // Senses 0 to 29 alternate between verb and noun, 15 of each. Each gets its own object, since
    // the node holds pointers and a reused one would repeat the last text.
    for (int sense = 0; sense < 30; ++sense) {
        auto definition = std::make_shared<definitionList>();
        definition->pos = sense % 2 == 0 ? "v." : "n.";
        definition->definition = "to move quickly on foot, <b>sense " + std::to_string(sense) +
                                 "</b>, as in a <i>race</i> or to catch a bus";
        node->definitions.push_back(definition);
    }
    for (int example = 0; example < 40; ++example) {
        node->entry_examples.push_back("We <b>run</b> to school every morning, number " +
                                       std::to_string(example) + ".");
    }
    return node;
}

std::string paragraphs(int count) {
    std::string text;
    for (int paragraph = 0; paragraph < count; ++paragraph) {
        text +=
            "<TEXTFORMAT INDENT=\"20\"><P ALIGN=\"JUSTIFY\"><FONT FACE=\"宋体\" SIZE=\"14\">be 动词 am, is, "
            "are "
            "的用法：<B>I am</B> a student. <I>He is</I> a teacher.</FONT></P></TEXTFORMAT>";
    }
    return text;
}

// The main screen is shared by the process and another benchmark may have left the phone profile,
// so each benchmark here calls this before making its view.
void useTablet() {
    ui::Screen::mainScreen().setProfile(ui::DeviceProfile::Tablet);
}

void BM_OpenTextPopupDialogue200(benchmark::State& state) {
    useTablet();
    const std::string text = dialogue(200);
    for (auto _ : state) {
        // 384 + 150 = 534 wide and 512 high. The pop-up is released at the end of each iteration,
        // so letting it go is part of the measured time.
        const auto popup =
            ui::make<PopTextView>(ui::Rect{0, 0, kWidth / 2 + kWidth * 150 / 768, kHeight / 2});
        popup->setContent(text);
        popup->layoutView();
        benchmark::DoNotOptimize(popup);
    }
}
BENCHMARK(BM_OpenTextPopupDialogue200)->Unit(benchmark::kMillisecond);

void BM_OpenWordCardLongEntry(benchmark::State& state) {
    useTablet();
    const auto node = longEntry();
    // 1024 - 64 - 64 = 896.
    const double height = kHeight - 64 - kHeight * 64 / 1024;
    for (auto _ : state) {
        const auto card = ui::make<PopWordView>(ui::Rect{0, 0, kWidth, height});
        card->setModel(node);
        card->layoutView();
        benchmark::DoNotOptimize(card);
    }
}
BENCHMARK(BM_OpenWordCardLongEntry)->Unit(benchmark::kMillisecond);

void BM_OpenGrammarNote(benchmark::State& state) {
    useTablet();
    const std::string text = "<P>be 动词</P>" + paragraphs(10);
    for (auto _ : state) {
        const auto note = ui::make<PopGramarView>(ui::Rect{0, 0, kWidth, kHeight - 64 - kHeight * 64 / 1024});
        // This one call takes the text and lays it out, so no layoutView follows. The frame is
        // centred on the note: 334 + 50 = 384 and 418 + 30 = 448, half of 768 and of 896.
        note->layoutViewWithContentStr_withContentViewFrame(text, {334, 418, 100, 60});
        benchmark::DoNotOptimize(note);
    }
}
BENCHMARK(BM_OpenGrammarNote)->Unit(benchmark::kMillisecond);

void BM_OpenTranslationCard(benchmark::State& state) {
    useTablet();
    const std::string text = "你好！我叫<b>李明</b>。" + paragraphs(3);
    ui::Size size;
    for (auto _ : state) {
        const auto card = ui::make<PopTranslateAndGramarView>(ui::Rect{0, 0, kWidth, kHeight});
        // The size is kept outside the loop so that the last card's height can be reported after
        // it; the text and frame are the same in each iteration.
        size = card->layoutViewWithContentStr_withContentViewFrame(text, {128, 192, 328, 38});
        benchmark::DoNotOptimize(size);
    }
    state.counters["height"] = size.height;
}
BENCHMARK(BM_OpenTranslationCard)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace parlivo
