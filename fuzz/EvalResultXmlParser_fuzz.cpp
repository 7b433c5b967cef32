// Arbitrary bytes as the speech evaluator's result text. Beyond memory errors it checks the
// reader's promises: at most one report, a result or an error, never both; no more elements
// than the cap; and text forms in valid UTF-8, whatever encoding the text declares.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Value.h"
#include "voice/result/EvalResultXmlParser.h"

namespace {

using namespace parlivo;

class Reports : public EvalResultXmlParserDelegate {
  public:
    void onEvalResultXmlParser_Error(EvalResultXmlParser&, const XmlParseError&) override { ++errors; }
    void onEvalResultXmlParserResult(const std::shared_ptr<EvalResult>& delivered) override {
        ++results;
        result = delivered;
    }
    int errors = 0;
    int results = 0;
    std::shared_ptr<EvalResult> result;
};

template <class Item>
const std::vector<Item>& itemsOf(const std::optional<std::vector<Item>>& list) {
    static const std::vector<Item> none;
    return list ? *list : none;
}

std::size_t elementsOf(const EvalResult& result) {
    std::size_t count = 1;
    for (const auto& sentence : itemsOf(result.sentences)) {
        ++count;
        for (const auto& word : itemsOf(sentence.words)) {
            ++count;
            for (const auto& syll : itemsOf(word.sylls)) {
                count += 1 + itemsOf(syll.phones).size();
            }
        }
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto reports = std::make_shared<Reports>();
    EvalResultXmlParser parser;
    parser.setDelegate(reports);
    parser.parserXml(std::string(reinterpret_cast<const char*>(data), size));
    if (reports->errors + reports->results > 1) {
        std::abort();
    }
    if (reports->result) {
        if (elementsOf(*reports->result) > EvalResultXmlParser::kMaxElements) {
            std::abort();
        }
        // Throws, and so aborts, on text that is not UTF-8.
        (void)Value(reports->result->toString()).dump();
    }
    return 0;
}
