// The new-word reader of ResourceDataUtil: the words marked on a content page, read from the
// page layout's dictionary that the page's other readers share, and their entries in the unit's
// word files, read with the XML document tree.
#include <filesystem>

#include "foundation/text/MarkupNodes.h"
#include "foundation/text/NSStringAES.h"
#include "library/BookPackageFiles.h"
#include "platform/core/Text.h"
#include "platform/core/TextOccurrences.h"
#include "platform/xml/XmlDocument.h"
#include "study/ResourceDataUtil.h"

namespace parlivo {
namespace {

// Joins three possible failures, no path, no readable text and no valid XML, into one empty
// result, so the caller needs a single test.
std::optional<XmlDocument> documentAt(const std::optional<std::string>& path) {
    const auto contents = path ? BookPackageFiles::readText(*path) : std::nullopt;
    return contents ? XmlDocument::fromText(*contents) : std::nullopt;
}

double newWordCoordinate(const Value* element, std::string_view name) {
    return static_cast<double>(text::floatValue(markup::safeText(element, name)));
}

// Takes over what the page says about the word, its text and its place. The text stays optional,
// so later steps use value_or before building file names from it. The dictionary entry is attached
// afterwards.
std::shared_ptr<ModelWord> markedWord(const Value* element) {
    auto word = std::make_shared<ModelWord>();
    word->cid = markup::attribute(element, "cid");
    word->text = markup::attribute(element, "text");
    word->version = markup::attribute(element, "version");
    word->x = newWordCoordinate(element, "x");
    word->y = newWordCoordinate(element, "y");
    word->width = newWordCoordinate(element, "width");
    word->height = newWordCoordinate(element, "height");
    return word;
}

// The document element's node of a parsed file: the one entry of its dictionary.
const Value* documentElement(const SharedDictionary& dictionary) {
    // The size is tested before front, which needs at least one entry. The root is taken by
    // position, so its name does not matter here.
    return dictionary && dictionary->is_object() && !dictionary->empty() ? &dictionary->front() : nullptr;
}

// Keeps a child that is absent apart from one that is there but empty; readFeatures sets a field
// only in the second case.
std::optional<std::string> firstChildText(const XmlNode& parent, std::string_view name) {
    const auto child = parent.firstChild(name);
    return child ? std::optional(child->textContent()) : std::nullopt;
}

// Headword, stars, and the recording and picture of the word.
void readFeatures(const XmlNode& root, const std::string& unitFolder, const std::string& unit,
                  const std::string& word, ModelWordNode& node) {
    const auto features = root.firstChild("features");
    if (!features) {
        return;
    }
    if (const auto entry = firstChildText(*features, "entry")) {
        // The literal sequence "##183;" is turned into a dash, so "a##183;b" reads "a-b".
        node.entry = text::replacingOccurrences(*entry, "##183;", "-");
    }
    if (const auto frequency = firstChildText(*features, "frequency")) {
        // Turns the frequency marks into stars: "^^+" becomes "★★☆".
        node.frequency =
            text::replacingOccurrences(text::replacingOccurrences(*frequency, "^", "★"), "+", "☆");
    }
    if (const auto pronunciation = firstChildText(*features, "pronunciationPath")) {
        // Only the first segment of the path counts: the recording is named after the word.
        const auto subFolder = pronunciation->substr(0, pronunciation->find('/'));
        // The file is named by the digest of its relative path. With unit "U1", word "cat" and a
        // path starting "uk/", the digest is taken of "data/U1/word/uk/cat.mp3". Any change to
        // that string, even in case or slashes, names a different file. No separator is added, so
        // unitFolder has to end with one.
        node.pronunciationPath =
            unitFolder + NSStringAES::MD5String("data/" + unit + "/word/" + subFolder + "/" + word + ".mp3");
        const auto picture =
            unitFolder + NSStringAES::MD5String("data/" + unit + "/word/img/" + word + ".jpg");
        std::error_code error;
        // The recording's path is set without a check, but the picture is reported only when its
        // file exists. It is looked for only if the entry has a pronunciation path, as this step
        // is nested in that case.
        if (std::filesystem::exists(picture, error)) {
            node.hasImage = true;
            node.imagePath = picture;
        }
    }
}

void readExamples(const XmlNode& root, ModelWordNode& node) {
    auto examples = root.children("entry_examples");
    // "exampleList" is a fallback for entries with no "entry_examples" at all; the two are not
    // merged.
    if (examples.empty()) {
        examples = root.children("exampleList");
    }
    const auto add = [&node](const std::string& markup) {
        node.entry_examples.push_back(
            text::replacingOccurrences(text::replacingOccurrences(markup, "##151;", "-"), "##176;", "˚"));
    };
    for (const auto& example : examples) {
        // Each child node becomes an example of its own, stored as XML source so that its inner
        // markup survives. An example without child nodes is stored as its own source instead.
        const auto childNodes = example.childNodes();
        if (childNodes.empty()) {
            add(example.xmlString());
        }
        for (const auto& child : childNodes) {
            add(child.xmlString());
        }
    }
}

// Appends one node of a definition's content. The tagged form keeps the bold and italic runs
// as tags (and in lists); the plain form keeps their text only.
void appendDefinitionNode(const XmlNode& child, definitionList& sense, bool tagged) {
    const bool element = child.isElement();
    if (element && child.name() == "b") {
        const auto bold = child.textContent();
        // A bold run with neither a class nor a style starts a new line, in the tagged and the
        // plain form alike: "<b>n.</b>" becomes "<br><b>n.</b> " or "<br>n. ".
        const bool styled =
            !child.attribute("class").value_or("").empty() || !child.attribute("style").value_or("").empty();
        if (!styled) {
            sense.definition += "<br>";
        }
        if (tagged) {
            // The list must have been created before this line, since dereferencing an empty
            // optional is undefined. readDefinitionList creates both lists before it passes true
            // for tagged.
            sense.arrTagB->push_back(bold);
            sense.definition += "<b>" + bold + "</b> ";
        } else {
            sense.definition += bold + " ";
        }
    } else if (element && child.name() == "i") {
        const auto italic = child.textContent();
        if (tagged) {
            sense.arrTagI->push_back(italic);
            sense.definition += "<i>" + italic + "</i> ";
        } else {
            sense.definition += italic + " ";
        }
    } else {
        // A node named "text" is taken as XML source, so escaped characters stay escaped, while
        // other nodes give only their text content. The blank added after the trimmed content
        // keeps neighbouring runs apart.
        const auto content = child.name() == "text" ? child.xmlString() : child.textContent();
        sense.definition +=
            ResourceDataUtil::trimSuffixSpace(ResourceDataUtil::trimPrefixSpace(content)) + " ";
    }
}

void appendDefinition(const XmlNode& definition, definitionList& sense, bool tagged) {
    for (const auto& child : definition.childNodes()) {
        appendDefinitionNode(child, sense, tagged);
    }
}

// Cleans the assembled definition as a whole, after the last node has been appended. The part of
// speech and the collected bold and italic runs are not changed by these replacements.
void finishSense(std::shared_ptr<definitionList> sense, ModelWordNode& node) {
    sense->definition = text::replacingOccurrences(
        text::replacingOccurrences(ResourceDataUtil::trimLineWithSpace(sense->definition), "##183;", "-"),
        "……", "······");
    // A sense with only a part of speech is kept, as is one with only a definition; it is dropped
    // when both are empty.
    if (!sense->pos.empty() || !sense->definition.empty()) {
        node.definitions.push_back(std::move(sense));
    }
}

// One sense for an entry with at most one part of speech; else one per part of speech,
// paired in order with the definitions.
void readDefinitionList(const XmlNode& list, ModelWordNode& node) {
    const auto parts = list.children("pos");
    const auto definitions = list.children("definition");
    // With no or one part of speech, all definitions run together into a single tagged sense. The
    // two lists are created even if they stay empty.
    if (parts.size() < 2) {
        auto sense = std::make_shared<definitionList>();
        sense->pos = parts.empty() ? "" : parts.front().textContent();
        sense->arrTagB.emplace();
        sense->arrTagI.emplace();
        for (const auto& definition : definitions) {
            appendDefinition(definition, *sense, true);
        }
        finishSense(std::move(sense), node);
        return;
    }
    for (std::size_t index = 0; index < parts.size(); ++index) {
        auto sense = std::make_shared<definitionList>();
        sense->pos = parts[index].textContent();
        // Three parts of speech with two definitions give three senses, the third with its part of
        // speech alone. These senses use the plain form, so their bold and italic lists are not
        // created.
        if (index < definitions.size()) {
            appendDefinition(definitions[index], *sense, false);
        }
        finishSense(std::move(sense), node);
    }
}

// The word comes from the mark on the page, not from the entry file, and it also names the
// recording and picture. A missing word is kept as missing in the node but counts as "" in file
// names.
std::shared_ptr<ModelWordNode> wordEntry(const XmlNode& root, const std::string& unitFolder,
                                         const std::string& unit, const std::optional<std::string>& word) {
    auto node = std::make_shared<ModelWordNode>();
    node->word = word;
    readFeatures(root, unitFolder, unit, word.value_or(""), *node);
    readExamples(root, *node);
    for (const auto& definitions : root.children("definitions")) {
        for (const auto& list : definitions.children("definitionList")) {
            readDefinitionList(list, *node);
        }
    }
    return node;
}

}  // namespace

std::vector<std::shared_ptr<ModelWord>> ResourceDataUtil::getNewWordsWithPageIndex_withBookId_withModuleName(
    std::int32_t pageIndex, const std::string& bookId, const std::string& moduleName) {
    std::vector<std::shared_ptr<ModelWord>> words;
    const auto layout =
        BookPackageFiles::readBookDictionary(bookId, BookPackageFiles::contentPageLayout(pageIndex));
    const auto unitFolder = BookPackageFiles::unitFolderPath(bookId, moduleName);
    // The unit folder is needed as well as the layout: without it no words are returned, even if
    // the page marks some.
    if (!layout || !unitFolder) {
        return words;
    }
    // The words keep the order of the page. One that is marked twice is read and returned twice,
    // each with its own place.
    for (const Value* element : markup::elements(documentElement(layout), "word")) {
        auto word = markedWord(element);
        const auto name = word->text.value_or("");
        const auto entry = documentAt(
            *unitFolder + NSStringAES::MD5String("data/" + moduleName + "/word/xml/" + name + ".xml"));
        // A word whose entry file cannot be read is still returned, with its place and text but
        // without modelWordNode being set, so users of the list must allow for that.
        if (entry) {
            word->modelWordNode = wordEntry(entry->rootElement(), *unitFolder, moduleName, word->text);
        }
        words.push_back(std::move(word));
    }
    return words;
}

}  // namespace parlivo
