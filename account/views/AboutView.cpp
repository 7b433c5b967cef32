/*
 * Builds a scrolling page of text and pictures from fixed texts and two constant tables. setUp()
 * lays it out once from top to bottom: a static factory makes each label, place() adds it to the
 * scroll view and returns its bottom edge, and the next item starts from that. Paragraphs are
 * measured when created, so their frames are final before place() reads them. The feature lines
 * are the exception, as they advance by a fixed step.
 */
#include "account/views/AboutView.h"

#include <limits>

#include "foundation/views/UILabelCreation.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

namespace parlivo {
namespace {

// Four characters of name, a space and a colon: "同步教材 :" is 4 + 1 + 1 = 6. An entry of kFeatures
// with a longer or shorter name would be highlighted in the wrong place.
constexpr std::size_t kHighlightedCharacters = 6;

double aboutScreenWidth() {
    return ui::Screen::mainScreen().bounds().size.width;
}

std::shared_ptr<ui::Label> label(const ui::Rect& frame, const ui::Color& colour, double fontSize,
                                 ui::TextAlignment alignment, const std::string& text) {
    return UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
        frame, ui::Color::clearColor(), colour, ui::Font::systemFontOfSize(fontSize), alignment, text);
}

struct Organisation {
    const char* name;
    const char* logo;
    ui::Size logoSize;
    double headingGap;  // between the logo and the heading
    const char* profile;
};

const Organisation kOrganisations[] = {
    {"Pelmora外语教育出版社",
     ui::bundleImageName("about_logo_press"),
     {80, 80},
     15,
     "Pelmora外语教育出版社成立于1979年，专注于外语教材与学习资源的出版，为全国中小学提供同步英语教材、"
     "教学用书和配套音像制品。"},
    {"Pelmora电子音像出版社",
     ui::bundleImageName("about_logo_media"),
     {160, 80},
     15,
     "Pelmora电子音像出版社负责教材配套录音与动画的制作，所有录音均由英语母语者在专业录音棚录制。"},
    {"Parlivo教育科技",
     ui::bundleImageName("about_logo_maker"),
     {100, 80},
     10,
     "Parlivo教育科技致力于把纸质教材变成可听、可说、可练的数字课本，为学生和教师提供课堂内外的英语学习工具"
     "。"},
};

const char* const kFeatures[] = {
    "同步教材 : 免费下载阅读，支持离线学习", "纯正语音 : 英国本土录制，地道纯正配音",
    "趣味动画 : 画面活泼精致，情景生动有趣", "口语评测 : 标准语音引读，智能口语评测",
    "帮学解难 : 点读点译助学，词汇难句解忧", "翻转教学 : 答题智能评测，学情即时反馈",
};

}  // namespace

AboutView::AboutView() : ui::View(ui::Screen::mainScreen().bounds()) {}

std::string AboutView::str1() {
    return "Tallowmere是与课本同步的英语学习软件：课本的每一页都能点读、翻译和跟读，单词、语法与课文讲解随点"
           "随看，"
           "口语评测即时打分，帮助学生在课堂之外也能听准、说好、学会。";
}

// Measures with unlimited height, so only the width forces line breaks. The 40 matches the margins
// of 20 on each side that setUp() gives its paragraphs (335 on a width of 375); if the two differ,
// the text wraps differently from what was measured.
double AboutView::heightForString_font(const std::string& text, const ui::Font& font) {
    return font.boundingSizeWithSize(text, {aboutScreenWidth() - 40, std::numeric_limits<double>::max()})
        .height;
}

std::shared_ptr<ui::Label> AboutView::createBigLabelWithFrame_text(const ui::Rect& frame,
                                                                   const std::string& text) {
    return label(frame, ui::Color::blackColor(), 18, ui::TextAlignment::Left, text);
}

std::shared_ptr<ui::Label> AboutView::createSmallLabelWithFrame_text(const ui::Rect& frame,
                                                                     const std::string& text) {
    auto paragraph = label(frame, ui::Color::blackColor(), 13, ui::TextAlignment::Left, text);
    // Zero lets the label use as many lines as the text needs; otherwise it would stay on one line
    // whatever its height.
    paragraph->setNumberOfLines(0);
    ui::Rect sized = frame;
    // Replaces the caller's height, which is why setUp() passes 0. The font is taken from the
    // label so that text is measured in the size it is drawn in.
    sized.size.height = heightForString_font(text, paragraph->font());
    paragraph->setFrame(sized);
    return paragraph;
}

std::shared_ptr<ui::Label> AboutView::createAttrLabelWithFrame_text(const ui::Rect& frame,
                                                                    const std::string& text) {
    auto line = label(frame, ui::Color::blackColor(), 13, ui::TextAlignment::Left, text);
    ui::AttributedString attributed(text);
    ui::TextAttributes highlighted;
    highlighted.foregroundColor = ui::Color::whiteColor();
    highlighted.backgroundColor = ui::Color::colorWithWhite_alpha(0.7, 1);
    attributed.addAttributes(highlighted, {0, kHighlightedCharacters});
    line->setAttributedText(attributed);
    return line;
}

std::shared_ptr<ui::Label> AboutView::createOrgLabelWithFrame_text(const ui::Rect& frame,
                                                                   const std::string& text) {
    auto heading = label(frame, ui::Color::whiteColor(), 15, ui::TextAlignment::Center, text);
    ui::AttributedString attributed(text);
    ui::TextAttributes black;
    // The black belongs to the text and not to the label, whose own background is clear. In a
    // heading as wide as the page, only the centred words therefore stand on black.
    black.backgroundColor = ui::Color::blackColor();
    attributed.addAttributes(black, {0, attributed.length()});
    heading->setAttributedText(attributed);
    return heading;
}

double AboutView::place(const std::shared_ptr<ui::View>& view) {
    scrollView_->addSubview(view);
    // Reads the frame as it is now, so a view has to have its final size before it is passed in.
    return view->frame().maxY();
}

void AboutView::setUp() {
    View::setUp();
    const double width = aboutScreenWidth();
    scrollView_ = ui::ScrollView::create(bounds());
    scrollView_->setScrollEnabled(true);
    addSubview(scrollView_);

    // y carries the bottom of the last item placed: this heading ends at 20 + 44 = 64, where the
    // paragraph below it starts.
    double y = place(createBigLabelWithFrame_text({20, 20, 300, 44}, "Tallowmere ："));
    y = place(createSmallLabelWithFrame_text({20, y, width - 40, 0}, str1()));
    y = place(createBigLabelWithFrame_text({20, y + 20, 300, 44}, "联系我们 ："));
    y = place(createSmallLabelWithFrame_text(
        {20, y, width - 40, 0}, "客服支持 ：400-810-2016（8:00-20:00）\n业务合作 ：010-8862-3150"));
    // Kept apart from y because both the feature lines and the first logo are measured from it.
    const double featuresTop = place(createBigLabelWithFrame_text({20, y + 20, 300, 44}, "产品特色 ："));
    double lineTop = featuresTop;
    for (const char* feature : kFeatures) {
        // The returned bottom is not needed, as each line is 30 high and the next one starts 30
        // lower.
        place(createAttrLabelWithFrame_text({20, lineTop, 300, 30}, feature));
        lineTop += 30;
    }

    // Six feature lines of 30 end 180 below the heading, which is 190 - 10; the loop adds 10
    // again, so the first logo starts at 190. Adding or removing a feature means changing this
    // number too.
    y = featuresTop + 190 - 10;  // the first logo's gap is measured from the heading
    for (const Organisation& organisation : kOrganisations) {
        const ui::Size logoSize = organisation.logoSize;
        auto logo =
            ui::ImageView::create({(width - logoSize.width) / 2, y + 10, logoSize.width, logoSize.height});
        logo->setImage(ui::Image::imageNamed(organisation.logo));
        y = place(logo);
        y = place(createOrgLabelWithFrame_text({0, y + organisation.headingGap, width, 30},
                                               std::string(organisation.name) + "简介 :"));
        // The bottom of this paragraph is where the next logo's gap starts and, after the last
        // organisation, what the content height is computed from.
        y = place(createSmallLabelWithFrame_text({20, y + 10, width - 40, 0}, organisation.profile));
    }
    // The page starts below the bars while the scroll view is as high as the screen.
    scrollView_->setContentSize({width, y + 10 + 64});
}

}  // namespace parlivo
