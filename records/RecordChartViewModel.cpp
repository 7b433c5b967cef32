/*
 * Builds chart columns by looking up a kind's title and colour in one table, and keeps a column's
 * time in step with its value in minutes.
 */
#include "records/RecordChartViewModel.h"

#include <iterator>

#include "foundation/views/UIColorHex.h"

namespace parlivo {

namespace {

struct RecordChartColumnKind {
    const char* name;
    std::uint32_t color;
};

// Kinds 0 … 4 in order: audio, video, voice evaluation, translation, key words.
constexpr RecordChartColumnKind kRecordChartColumnKinds[] = {
    {"音频", 0xC1FD8C},     {"动画", 0xFDF591},     {"语音评测", 0xFECF90},
    {"辅助翻译", 0x95E8FD}, {"重点词汇", 0xFC8D9D},
};
// Taken from the table itself, so the bounds checks below follow when a row is added.
constexpr std::uint64_t kRecordChartColumnKindCount = std::size(kRecordChartColumnKinds);

}  // namespace

// Title and colour are looked up once here; a later setRecordKindSType does not refresh them.
std::shared_ptr<RecordChartViewModel> RecordChartViewModel::initWithType(std::uint64_t kind) {
    auto column = std::make_shared<RecordChartViewModel>();
    column->setColume_name(columeName(kind));
    column->setColume_color(columeColor(kind));
    column->setRecordKindSType(kind);
    return column;
}

std::string RecordChartViewModel::columeName(std::uint64_t kind) {
    return kind < kRecordChartColumnKindCount ? kRecordChartColumnKinds[kind].name : "";
}

ui::Color RecordChartViewModel::columeColor(std::uint64_t kind) {
    return kind < kRecordChartColumnKindCount
               ? UIColorHex::colorWithHex_alpha(kRecordChartColumnKinds[kind].color, 1)
               : ui::Color::clearColor();
}

// 90000 ms gives 1.5 minutes. The chart takes bar heights from the milliseconds and label texts
// from the minutes, and setColume_value changes only the latter.
void RecordChartViewModel::setColume_time(std::int32_t milliseconds) {
    colume_time_ = milliseconds;
    colume_value_ = static_cast<float>(milliseconds) / 1000.0f / 60.0f;
}

}  // namespace parlivo
