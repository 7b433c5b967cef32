// The main-thread work after one accepted reading of a sentence: the result XML of 40 words read,
// the sentence coloured by its word scores, and the best score kept, which converts the
// 10-second raw recording to MP3 and stores the row. The raw recording is written again before
// each iteration, outside the time measured. It must stay well under 100 ms, or the rows stop
// answering while the flow moves on.
#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/BenchSandbox.h"
#include "foundation/store/DBInit.h"
#include "platform/core/Text.h"
#include "tests/support/speech/RawRecording.h"
#include "voice/ModelScore.h"
#include "voice/WordScoreColors.h"
#include "voice/data/VoiceParser.h"
#include "voice/result/EvalResultXmlParser.h"

namespace parlivo {
namespace {

constexpr int kWords = 40;
constexpr double kRecordingSeconds = 10;

// Keeps what the reader delivers.
struct ResultCatcher : EvalResultXmlParserDelegate {
    std::shared_ptr<EvalResult> result;
    void onEvalResultXmlParserResult(const std::shared_ptr<EvalResult>& read) override { result = read; }
};

// A sentence of 40 words and the evaluator's result for it, each word with a syllable and phones.
std::pair<std::string, std::string> sentenceAndResult() {
    std::string sentence;
    std::string words;
    for (int i = 0; i < kWords; ++i) {
        const std::string word = text::format("word%d", i);
        sentence += (i ? " " : "") + word;
        words += text::format(
            "<word beg_pos=\"%d\" content=\"%s\" dp_message=\"0\" end_pos=\"%d\" total_score=\"%.2f\">"
            "<syll content=\"w er d\"><phone content=\"w\"/><phone content=\"er\"/><phone "
            "content=\"d\"/></syll>"
            "</word>",
            i * 10, word.c_str(), i * 10 + 9, (i % 6) * 0.9);
    }
    const std::string xml =
        "<?xml version=\"1.0\" ?><xml_result><read_sentence lan=\"en\"><rec_paper>"
        "<read_chapter content=\"" +
        sentence + "\" is_rejected=\"false\" total_score=\"3.9\"><sentence>" + words +
        "</sentence></read_chapter></rec_paper></read_sentence></xml_result>";
    return {sentence, xml};
}

void BM_AcceptedReadingOnTheMainThread(benchmark::State& state) {
    if (!bench::setUpTemporarySandbox("reading")) {
        state.SkipWithError("could not make the sandbox");
        return;
    }
    DBInit::dbInit();
    ModelContentMenuAction action;
    action.name = "自读";
    action.bid = "B1";
    action.moduleName = "MODULE 1 - Unit 1";
    action.fileName = "bench";
    const auto recording = testing::rawRecording(testing::readingSamples(kRecordingSeconds));
    const auto raw = VoiceParser::recordFilePathWithAction_row(action, 0);
    const auto [sentence, xml] = sentenceAndResult();

    for (auto _ : state) {
        state.PauseTiming();
        {
            std::ofstream out(raw, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(recording.data()),
                      static_cast<std::streamsize>(recording.size()));
        }
        state.ResumeTiming();

        const auto catcher = std::make_shared<ResultCatcher>();
        EvalResultXmlParser parser;
        parser.setDelegate(catcher);
        parser.parserXml(xml);
        if (!catcher->result) {
            state.SkipWithError("the result was not read");
            break;
        }
        benchmark::DoNotOptimize(coloredTextOfWords(sentence, wordScoresOfResult(*catcher->result)));
        ModelScore::keepBestScoreOfResult_action_row(*catcher->result, action, 0);
    }
}
BENCHMARK(BM_AcceptedReadingOnTheMainThread)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace parlivo
