/*
 * Replaces the unit list by overriding the makeDetailView factory, leaving everything else to
 * V3_DownloadManagerView.
 */
#include "download/views/DownloadManagerView_2.h"

namespace parlivo {

std::shared_ptr<DownloadManagerView_2> DownloadManagerView_2::create(const ui::Rect& frame) {
    return ui::make<DownloadManagerView_2>(frame);
}

std::shared_ptr<V3_DownloadManagerUnitsView> DownloadManagerView_2::makeDetailView(const ui::Rect& frame) {
    return DownManagerDetailView_2::create(frame);
}

}  // namespace parlivo
