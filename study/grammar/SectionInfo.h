#pragma once

#include <memory>

namespace parlivo {

class GrammarSectionView;

// The open state of one section of the grammar library and the header that shows it now.
struct SectionInfo {
    bool isOpen = false;
    std::shared_ptr<GrammarSectionView> sectionView;
};

}  // namespace parlivo
