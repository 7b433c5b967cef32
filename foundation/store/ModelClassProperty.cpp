/*
 * Splits the attribute text of one property into its type and key flags, working from left to
 * right. What follows the first T picks one of three branches: a quoted class name with markers, a
 * braced structure, or a bare type code. The pieces are cut from a string view, so only the type
 * is copied out of the text.
 */
#include "foundation/store/ModelClassProperty.h"

#include <cctype>

namespace parlivo {

ModelClassProperty ModelClassProperty::property(std::string_view attributes, std::string name) {
    ModelClassProperty property;
    property.name_ = std::move(name);
    const auto typeStart = attributes.find('T');
    // With no T the rest is empty, so the last branch runs and leaves an empty type and no key.
    std::string_view rest =
        typeStart == std::string_view::npos ? std::string_view() : attributes.substr(typeStart + 1);

    if (rest.starts_with("@\"")) {
        rest.remove_prefix(2);
        const auto end = rest.find_first_of("\"<");
        property.type_ = std::string(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
        // The markers follow the class name, inside the quotes or just after them.
        if (rest.starts_with("\"")) {
            rest.remove_prefix(1);
        }
        while (rest.starts_with("<")) {
            const auto close = rest.find('>');
            // A marker without its closing bracket runs to the end of the text and ends the loop.
            const std::string_view marker =
                rest.substr(1, close == std::string_view::npos ? close : close - 1);
            if (marker == "PrimaryKey") {
                property.isPrimaryKey_ = true;
            } else if (marker == "Unique") {
                property.isUnique_ = true;
            }
            rest = close == std::string_view::npos ? std::string_view() : rest.substr(close + 1);
        }
    } else if (rest.starts_with("{")) {
        // The count includes the brace: "{CGRect=" stops at 7, giving a name of 6 characters.
        std::size_t length = 1;
        while (length < rest.size() && std::isalnum(static_cast<unsigned char>(rest[length]))) {
            ++length;
        }
        property.type_ = std::string(rest.substr(1, length - 1));
    } else {
        property.type_ = std::string(rest.substr(0, rest.find(',')));
        const auto& type = property.type_;
        property.isPrimaryKey_ = property.name_ == "id" && (type == "i" || type == "I" || type == "int");
    }
    return property;
}

}  // namespace parlivo
