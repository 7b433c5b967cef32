#include "platform/net/ResumeData.h"

#include "platform/core/Value.h"

namespace parlivo {

namespace {
constexpr const char* kFormat = "parlivo-resume-1";
}

Data ResumeData::encode() const {
    const Value fields = {{"format", kFormat},          {"url", url},
                          {"partialPath", partialPath}, {"length", length},
                          {"validator", validator},     {"totalLength", totalLength}};
    const std::string text = fields.dump();
    return Data(text.begin(), text.end());
}

std::optional<ResumeData> ResumeData::decode(const Data& bytes) {
    const Value fields = Value::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!fields.is_object() || fields.value("format", "") != kFormat) {
        return std::nullopt;
    }
    try {
        ResumeData data;
        data.url = fields.at("url").get<std::string>();
        data.partialPath = fields.at("partialPath").get<std::string>();
        data.length = fields.at("length").get<std::int64_t>();
        data.validator = fields.at("validator").get<std::string>();
        data.totalLength = fields.at("totalLength").get<std::int64_t>();
        if (data.url.empty() || data.length < 0) {
            return std::nullopt;
        }
        return data;
    } catch (const Value::exception&) {
        return std::nullopt;
    }
}

}  // namespace parlivo
