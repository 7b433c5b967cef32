/*
 * Copies the children of the "book" element into the record's fields, converting each text to the
 * type its field is declared with. A dictionary without that element changes nothing, so a record
 * filled earlier keeps its values.
 */
#include "study/ModelBookDataXml.h"

#include "foundation/text/MarkupNodes.h"
#include "platform/core/Text.h"

namespace parlivo {
namespace {

// Decimal values of the file are single precision.
double decimalValue(const std::string& value) {
    // Going through float rounds the value before it is widened: "0.1" ends up as about
    // 0.1000000015, not the nearest double to 0.1.
    return static_cast<double>(text::floatValue(value));
}

}  // namespace

void ModelBookDataXml::initWithDictionaryTrimText(const Value& dictionary) {
    const Value* book = markup::element(&dictionary, "book");
    if (book == nullptr) {
        return;
    }
    const auto field = [book](std::string_view name) { return markup::childText(book, name); };
    setBookname(field("bookname"));
    setBookid(field("bookid"));
    setGradename(field("gradename"));
    setGradeid(field("gradeid"));
    // Parsed as an integer and then widened, since the field is declared as a double.
    setVolume(static_cast<double>(text::integerValue(field("volume"))));
    setWidth(decimalValue(field("width")));
    setHeight(decimalValue(field("height")));
    setFlashwidth(decimalValue(field("flashwidth")));
    setFlashheight(decimalValue(field("flashheight")));
    setTotalpages(text::intValue(field("totalpages")));
    setCoverpages(text::intValue(field("coverpages")));
    setContentpages(text::intValue(field("contentpages")));
    setModuleobj(field("moduleobj"));
    setTestid(field("testid"));
    setClickread(text::boolValue(field("clickread")));
    setPagename(field("pagename"));
    setClickReadLevel(text::intValue(field("clickReadLevel")));
}

}  // namespace parlivo
