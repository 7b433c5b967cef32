/*
 * Turns arrays of section dictionaries into table sections and answers a table view's questions
 * from them. Each answer calls the data callback again and keeps no copy, so an index is checked
 * against the sections returned at that moment and falls back to an empty or default value past
 * the end. Cells come from the table's reuse queue, then from a registry of factories shared by
 * the tables, then from the standard cell. Taps and controls inside cells both end at the one
 * action handler. The avatar view here tries the image cache before it loads an address.
 */
#include "platform/chatkit/ChatKitTable.h"

#include "platform/chatkit/ChatKitImageCache.h"
#include "platform/core/SingleInstance.h"
#include "platform/widgets/RemoteImage.h"

namespace parlivo {

namespace {

// Used for headers and footers alike. ChatKitTableSection's own initialisers repeat the 44 for
// sections built by hand, so change both together.
constexpr double kDefaultSectionHeight = 44;
constexpr double kDefaultRowHeight = 50;

// Held through SingleInstance so that the static registerCellClass and the tables' cell lookup
// reach the same map.
struct CellClasses {
    std::map<std::string, ChatKitTable::CellFactory> factories;
};

// A missing key, a value that is not a string and a row that is not an object all read as "", so
// callers need no checks of their own.
std::string textOf(const Value& row, const char* key) {
    return row.is_object() && row.contains(key) && row[key].is_string() ? row[key].get<std::string>() : "";
}

// Only a JSON-style boolean true counts; a number 1 or the string "true" reads as false.
bool flagOf(const Value& row, const char* key) {
    return row.is_object() && row.contains(key) && row[key].is_boolean() && row[key].get<bool>();
}

// Zero and negative heights count as absent: with a fallback of 44, -5 and 0 both give 44, while
// 0.5 is kept.
double heightOf(const Value& dictionary, const char* key, double fallback) {
    const double height = dictionary.is_object() && dictionary.contains(key) && dictionary[key].is_number()
                              ? dictionary[key].get<double>()
                              : 0;
    return height > 0 ? height : fallback;
}

}  // namespace

std::vector<ChatKitTableSection> ChatKitTableSection::sectionsWithData(const Value& data) {
    std::vector<ChatKitTableSection> sections;
    if (!data.is_array()) {
        return sections;
    }
    for (const auto& dictionary : data) {
        // Skipped dictionaries leave no gap, so a section index counts only the kept ones: with
        // the second of three disabled, the third becomes section 1.
        if (!dictionary.is_object() || flagOf(dictionary, "disable")) {
            continue;
        }
        ChatKitTableSection section;
        section.headerTitle = textOf(dictionary, "headerTitle");
        section.footerTitle = textOf(dictionary, "footerTitle");
        section.headerHeight = heightOf(dictionary, "headerHeight", kDefaultSectionHeight);
        section.footerHeight = heightOf(dictionary, "footerHeight", kDefaultSectionHeight);
        if (dictionary.contains("row") && dictionary["row"].is_array()) {
            for (const auto& row : dictionary["row"]) {
                // Row indexes close up in the same way. An entry that is not an object has no flag
                // to read, so it is kept and later shows empty texts.
                if (!flagOf(row, "disable")) {
                    section.rows.push_back(row);
                }
            }
        }
        // A section without rows is still added, which keeps its header and footer in the table.
        sections.push_back(std::move(section));
    }
    return sections;
}

void ChatKitTableDefaultCell::refreshData_tableView(const Value& row, ui::TableView&) {
    textLabel()->setText(textOf(row, "title"));
    detailTextLabel()->setText(textOf(row, "detailTitle"));
}

void ChatKitAvatarView::setUp() {
    ImageView::setUp();
    // Half the width makes a square view a circle: 60 wide gives a radius of 30. Nothing in this
    // class recomputes it on a resize, so the view should be created at its final size.
    layer().setCornerRadius(bounds().size.width / 2);
    setClipsToBounds(true);
}

void ChatKitAvatarView::setAvatarUrl_placeholder(const std::string& url, const std::string& placeholder) {
    const auto view = sharedAs<ui::ImageView>();
    if (const auto held = ChatKitImageCache::shared().imageFromCache(url)) {
        RemoteImage::setImage(view, "");  // an earlier address still loading must not replace it
        setImage(held);
        return;
    }
    RemoteImage::setImage(view, url, placeholder);
}

void ChatKitAvatarView::setAvatarUrl_placeholderImage(const std::string& url,
                                                      const ui::ImagePtr& placeholder) {
    // Set before the request, because a cached picture is put in place during the next call and
    // would otherwise be covered by the placeholder.
    setImage(placeholder);
    setAvatarUrl_placeholder(url, "");  // with no placeholder name the picture set stays until one arrives
}

std::shared_ptr<ChatKitTable> ChatKitTable::initWithTableData(TableData data) {
    auto table = std::make_shared<ChatKitTable>();
    table->data_ = std::move(data);
    return table;
}

void ChatKitTable::registerCellClass(const std::string& name, CellFactory factory) {
    // Registering a name again replaces its factory. A name must be registered before its rows are
    // shown, or they get the standard cell.
    SingleInstance<CellClasses>::get()->factories[name] = std::move(factory);
}

void ChatKitTable::sendAction_fromCell(const std::string& action, ui::TableViewCell& cell) const {
    if (action.empty() || !actionHandler_) {
        return;
    }
    const auto handler = actionHandler_;  // the handler may replace itself
    handler(action, cell);
}

Value ChatKitTable::rowAt(const ui::IndexPath& indexPath) const {
    const auto sections = data_ ? data_() : std::vector<ChatKitTableSection>();
    const auto section = static_cast<std::size_t>(indexPath.section);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A path outside the current data yields a null Value, which the readers above turn into empty
    // text, false flags and default heights. The casts to an unsigned type make a negative index
    // fail the same comparison.
    return section < sections.size() && row < sections[section].rows.size() ? sections[section].rows[row]
                                                                            : Value();
}

int ChatKitTable::numberOfSectionsInTableView(ui::TableView&) {
    return data_ ? static_cast<int>(data_().size()) : 0;
}

int ChatKitTable::tableView_numberOfRowsInSection(ui::TableView&, int section) {
    // Asked afresh, since the owner's data may have shrunk since the table last counted its
    // sections; a section past the end has no rows.
    const auto sections = data_ ? data_() : std::vector<ChatKitTableSection>();
    return section < static_cast<int>(sections.size())
               ? static_cast<int>(sections[static_cast<std::size_t>(section)].rows.size())
               : 0;
}

std::shared_ptr<ui::TableViewCell> ChatKitTable::tableView_cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    const Value row = rowAt(indexPath);
    const std::string cellClass = textOf(row, "cellClass");
    // The reuse identifier is the class name, and the factory below receives the same name. A
    // factory has to give its cells that identifier for them to be found here again.
    std::shared_ptr<ui::TableViewCell> cell = tableView.dequeueReusableCellWithIdentifier(
        cellClass.empty() ? "ChatKitTableDefaultCell" : cellClass);
    if (!cell) {
        const auto classes = SingleInstance<CellClasses>::get();
        const auto factory = classes->factories.find(cellClass);
        cell = factory != classes->factories.end()
                   ? factory->second(cellClass)
                   : ui::make<ChatKitTableDefaultCell>(ui::TableViewCellStyle::Value1,
                                                       "ChatKitTableDefaultCell");
    }
    // Every cell class shows the row's indicator, whatever else it draws.
    cell->setAccessoryType(flagOf(row, "accessory") ? ui::TableViewCellAccessoryType::DisclosureIndicator
                                                    : ui::TableViewCellAccessoryType::None);
    // Runs for new and reused cells alike, so a refresh must overwrite whatever the previous row
    // left behind. The accessory is set both ways above for the same reason. A registered cell
    // that does not implement ChatKitTableCell gets only the accessory.
    if (auto* kitCell = dynamic_cast<ChatKitTableCell*>(cell.get())) {
        kitCell->refreshData_tableView(row, tableView);
    }
    return cell;
}

std::optional<std::string> ChatKitTable::tableView_titleForHeaderInSection(ui::TableView&, int section) {
    const auto sections = data_ ? data_() : std::vector<ChatKitTableSection>();
    return section < static_cast<int>(sections.size())
               ? sections[static_cast<std::size_t>(section)].headerTitle
               : "";
}

std::optional<std::string> ChatKitTable::tableView_titleForFooterInSection(ui::TableView&, int section) {
    const auto sections = data_ ? data_() : std::vector<ChatKitTableSection>();
    return section < static_cast<int>(sections.size())
               ? sections[static_cast<std::size_t>(section)].footerTitle
               : "";
}

std::optional<double> ChatKitTable::tableView_heightForRowAtIndexPath(ui::TableView&,
                                                                      const ui::IndexPath& indexPath) {
    // The row dictionary is read at question time, so a changed "rowHeight" takes effect when the
    // table next asks.
    return heightOf(rowAt(indexPath), "rowHeight", kDefaultRowHeight);
}

std::optional<double> ChatKitTable::tableView_heightForHeaderInSection(ui::TableView&, int section) {
    const auto sections = data_ ? data_() : std::vector<ChatKitTableSection>();
    return section < static_cast<int>(sections.size())
               ? sections[static_cast<std::size_t>(section)].headerHeight
               : kDefaultSectionHeight;
}

std::optional<double> ChatKitTable::tableView_heightForFooterInSection(ui::TableView&, int section) {
    const auto sections = data_ ? data_() : std::vector<ChatKitTableSection>();
    return section < static_cast<int>(sections.size())
               ? sections[static_cast<std::size_t>(section)].footerHeight
               : kDefaultSectionHeight;
}

void ChatKitTable::tableView_didSelectRowAtIndexPath(ui::TableView& tableView,
                                                     const ui::IndexPath& indexPath) {
    // Comes before the checks so that the highlight also fades on rows that have no action or
    // forbid selection.
    tableView.deselectRowAtIndexPath_animated(indexPath, true);
    const Value row = rowAt(indexPath);
    const std::string action = textOf(row, "action");
    if (action.empty() || flagOf(row, "forbidSelect") || !actionHandler_) {
        return;
    }
    // The handler takes the cell by reference, so the action is dropped when the table has no cell
    // for this path.
    if (const auto cell = tableView.cellForRowAtIndexPath(indexPath)) {
        actionHandler_(action, *cell);
    }
}

}  // namespace parlivo
