#pragma once

#include "foundation/store/Model.h"

namespace parlivo {

// One module unit of a book: the piece that is downloaded, stored and deleted as a whole, with
// the content pages it covers. Its name ("MODULE 1 - Unit 1", blanks as written) names the
// unit's folder and the "data/" paths of its files. Never stored.
class ModelBookDownloadEnableModuleUnit final : public Model {
  public:
    // clang-format off
    PARLIVO_MODEL(ModelBookDownloadEnableModuleUnit,
        (i, startPage, setStartPage),
        (i, endPage, setEndPage),
        (NSString, name, setName))
    // clang-format on
};

}  // namespace parlivo
