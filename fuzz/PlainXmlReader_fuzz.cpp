// Arbitrary bytes into the plain XML reader, checked against libxml2: a text the reader takes
// must be one libxml2 reads too, with the same events, with and without namespace processing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/xml/PlainXmlReader.h"
#include "platform/xml/XmlEventParser.h"

namespace {

// Every event as a text; characters are joined, since the two may cut runs differently.
class Recorder : public parlivo::XmlEventParserDelegate {
  public:
    std::vector<std::string> events;

    void parser_didStartElement(parlivo::XmlEventParser&, const parlivo::XmlElementStart& element) override {
        std::string event = "<" + names(element.name);
        for (const auto& [name, value] : element.attributes) {
            event.append(" ").append(name).append("=").append(value);
        }
        events.push_back(event);
    }
    void parser_didEndElement(parlivo::XmlEventParser&, const parlivo::XmlElementName& element) override {
        events.push_back("/" + names(element));
    }
    void parser_foundCharacterRun(parlivo::XmlEventParser&, std::string_view characters) override {
        if (events.empty() || events.back().front() != '"') {
            events.emplace_back("\"");
        }
        events.back().append(characters);
    }

  private:
    static std::string names(const parlivo::XmlElementName& name) {
        return std::string(name.elementName) + "|" + std::string(name.namespaceURI) + "|" +
               std::string(name.qualifiedName);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const bool namespaces : {false, true}) {
        Recorder plain;
        parlivo::XmlEventParser plainParser(text);
        plainParser.setShouldProcessNamespaces(namespaces);
        if (!parlivo::xml::readPlainXml(text, plainParser, plain)) {
            continue;
        }
        Recorder libxml2;
        parlivo::XmlEventParser parser(text);
        parser.setShouldProcessNamespaces(namespaces);
        parser.setDelegate(&libxml2);
        if (!parser.parse() || libxml2.events != plain.events) {
            std::abort();
        }
    }
    return 0;
}
