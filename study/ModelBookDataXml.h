#pragma once

#include "foundation/store/Model.h"
#include "platform/core/Value.h"

namespace parlivo {

// The book description of "book.xml": the page design size and the page counts. A record
// class for its reading and description only; it is never stored.
class ModelBookDataXml final : public Model {
  public:
    // clang-format off
    PARLIVO_MODEL(ModelBookDataXml,
        (NSString, bookname, setBookname),
        (NSString, bookid, setBookid),
        (NSString, gradename, setGradename),
        (NSString, gradeid, setGradeid),
        (d, volume, setVolume),
        (d, width, setWidth),
        (d, height, setHeight),
        (d, flashwidth, setFlashwidth),
        (d, flashheight, setFlashheight),
        (i, totalpages, setTotalpages),
        (i, coverpages, setCoverpages),
        (i, contentpages, setContentpages),
        (NSString, moduleobj, setModuleobj),
        (NSString, testid, setTestid),
        (B, clickread, setClickread),
        (NSString, pagename, setPagename),
        (i, clickReadLevel, setClickReadLevel))
    // clang-format on

    // Fills every field from the children of "book" in the dictionary of the whole file (each
    // child's trimmed text); without a "book" element every field keeps its default.
    void initWithDictionaryTrimText(const Value& dictionary);
};

}  // namespace parlivo
