/*
 * Turns taps on the two review buttons into a closing of the popup. Both handlers start the
 * closing and drop both registrations, the OK handler then calls the review helper, and the end of
 * the closing passes through two callbacks.
 */
#include "model/popups/ReviewPop.h"

#include "runtime/Platform.h"
#include "system/Main.h"
#include "system/util/MyUtil.h"

namespace vellmoor {

namespace {
const SymbolClass<ReviewPop> binding("ReviewPop");
} // namespace

ReviewPop::ReviewPop() : Popup("ReviewPop") {
    toOk.setChildrenTakeInput(false);
    toClose.setChildrenTakeInput(false);
}

void ReviewPop::_initialize(Callback closeCallback, Callback reviewEnd) {
    Popup::_initialize(std::move(closeCallback));
    get_review_close_func = std::move(reviewEnd);
}

void ReviewPop::onOpened() {
    listen(toOk, [this] {
        // startClosing() succeeds only from the open state, so a tap in any other state ends here.
        if (!startClosing()) return;
        forget(toOk);
        forget(toClose);
        MyUtil::_review(main().platform.device, main().domain, Main::appID);
    });
    listen(toClose, [this] {
        if (!startClosing()) return;
        forget(toOk);
        forget(toClose);
    });
}

void ReviewPop::reportClosed() {
    if (get_review_close_func) get_review_close_func();
    Popup::reportClosed();
}

} // namespace vellmoor
