/*
 * Drives one shared native controller for the banner and rectangle slots, with two marks for each
 * slot: started and suspended. Starting or stopping clears the suspension, while suspending stops
 * the native advert but keeps the started mark, which is what a later resume looks at.
 */
#include "ads/Ad.h"

#include "ads/KoreaAD.h"
#include "runtime/display/Node.h"

namespace vellmoor {

void Ad::_start(const Node* anchor) {
    if (kind == Kind::Banner) {
        koreaAD.admob_start_banner();
    } else if (anchor) {
        const auto origin = anchor->toStage();
        adX = static_cast<int>(origin.x);
        adY = static_cast<int>(origin.y);
        koreaAD.admob_start_rectangle(*this, *anchor);
    }
    start_flg = true;
    chudan_flg = false;
}

void Ad::_stop() {
    if (start_flg) {
        if (kind == Kind::Banner) {
            koreaAD.admob_stop_banner();
        } else {
            koreaAD.admob_stop_rectangle(*this);
        }
    }
    start_flg = false;
    chudan_flg = false;
}

void Ad::_chudan() {
    if (!start_flg) return;
    chudan_flg = true;
    if (kind == Kind::Banner) {
        koreaAD.admob_stop_banner();
    } else {
        koreaAD.admob_stop_rectangle(*this);
    }
}

void Ad::_onActive() {
    chudan_flg = false;
    if (!start_flg) return;
    if (kind == Kind::Banner) {
        koreaAD.admob_start_banner();
    } else {
        // No anchor is at hand on a resume, so the place kept by the last start and the slot's
        // width are used.
        koreaAD.admob_start_rectangle2(*this, adX, adY, adW);
    }
}

void Ad::_set_position(const Node& anchor) {
    // The width is taken here because starting reads only the anchor's x and y.
    if (kind == Kind::Rectangle) adW = static_cast<int>(anchor.stageBounds().width);
    _start(&anchor);
}

bool Ad::is_start() const {
    return kind == Kind::Banner ? koreaAD.admob_banner_start_flg : koreaAD.admob_rectan_start_flg;
}

} // namespace vellmoor
