/*
 * Moves the gift robot and the box it carries, each as a small state machine stepped once per
 * call. The robot drops in, swings until _tap sends it away, and reports its end through
 * fall_ok_flg. The box holds no link to the robot: its caller passes in the robot's position while
 * it hangs, releases it with _open_set and acts on the result of its _play_loop.
 */
#include "powerroom/SkillItem.h"

#include "runtime/Platform.h"
#include "system/Main.h"
#include "system/sound/SoundMaster.h"
#include "system/util/MyUtil.h"

#include <cmath>

namespace vellmoor {
namespace {

const SymbolClass<SkillItem> robotBinding("SkillItem");
const SymbolClass<Item> boxBinding("Item");

constexpr double parked = -3000;
constexpr double verticalShare = 0.8;

// Cuts towards zero, so a speed of 4 moves 3 pixels, -4 moves -3, and 1 or -1 moves none.
int lift(int speed) {
    return static_cast<int>(verticalShare * speed);
}

} // namespace

SkillItem::SkillItem() : Clip("SkillItem") {
    stopAt(1);
    // The half sizes come from frame 1, so the clip must stand there before it is measured.
    const Rect own = localBounds();
    myWidthHalf = static_cast<int>(own.width / 2);
    myHeightHalf = static_cast<int>(own.height / 2);
    hide();
    setInputEnabled(false);
    kirakira.hide();
    kirakira.stopAll();
}

void SkillItem::measure() {
    // A second run would take the parked position for the swinging height.
    if (measured) return;
    measured = true;
    // The art's own place of the robot is its swinging height; it is known once the scene has placed it.
    const Main* main = Main::getInstance();
    // On a screen 200 taller than the stage this is 100, so the robot starts at -300 instead of
    // -200.
    const int halfExtra = main ? (main->displayHeight - Main::stageHeight) / 2 : 0;
    startY = static_cast<int>(y()) - halfExtra;
    shutugen_posY = -200 - halfExtra;
    setPosition({parked, parked});
}

void SkillItem::_shutsugen(int item) {
    measure();
    if (moveFlg == flyingIn) return;
    Main& main = *Main::getInstance();
    stopAt(1);
    myItem = item;
    // Keeps the whole robot on the stage: with a half width of 40, x lies between 40 and 600.
    setX(MyUtil::xGetRandom(main.platform.device, myWidthHalf, stageWidth - myWidthHalf));
    setY(shutugen_posY);
    show();
    moveFlg = flyingIn;
    switchFlgY = 2;
    fall_ok_flg = busy;
    main.soundMaster->playSE("skillMove");
    kirakira.show();
    kirakira.playAll();
}

void SkillItem::_tap() {
    if (moveFlg != flyingIn) return;
    playFrom(2);
    moveFlg = leaving;
    // The negative start gives a short dip before the climb: the first steps go down by 3, 2 and 1
    // pixels, then the robot rises ever faster.
    outSpeed = -5;
    kirakira.hide();
    kirakira.stopAll();
}

void SkillItem::_play_loop() {
    if (moveFlg == flyingIn) {
        if (switchFlgY == 2) {
            // The drop gains speed up to 16 and is halved near the swinging height, so 16 becomes
            // 8 and the swing begins gently. Sideways movement starts only after that.
            if (speedY < 4 * max_fly) ++speedY;
            if (y() >= startY - myHeightHalf) {
                switchFlgY = 1;
                speedY /= 2;
            }
            setY(y() + lift(speedY));
            return;
        }
        if (switchFlgY == 1) {
            // The vertical speed now runs back and forth between 4 and -4, which makes the robot
            // bob.
            if (--speedY <= -max_fly) switchFlgY = 0;
        } else if (++speedY >= max_fly) {
            switchFlgY = 1;
        }
        setY(y() + lift(speedY));
        if (switchFlgX == 1) {
            setX(x() + speedX);
            // It turns round only when it is fully outside the edge.
            if (x() >= stageWidth + myWidthHalf) switchFlgX = 0;
        } else {
            setX(x() - speedX);
            if (x() <= -myWidthHalf) switchFlgX = 1;
        }
    } else if (moveFlg == leaving) {
        if (y() < -myHeightHalf) {
            moveFlg = absent;
            finishHalf();
            hide();
        }
        ++outSpeed;
        setY(y() - lift(outSpeed));
    }
}

void SkillItem::_remove() {
    if (Main* main = Main::getInstance()) main->soundMaster->stopSE("skillMove");
    kirakira.stopAll();
}

Item::Item() : Clip("Item") {
    stopAt(1);
    hide();
    setInputEnabled(false);
}

void Item::_set(int item, double x, double y) {
    myNo = item;
    stopAt(item);
    setPosition({x, y + hangBelow});
    show();
    moveStat = hanging;
    fallCnt = 0;
    once_ok_flg = false;
}

void Item::_open_set() {
    // Later calls change nothing, so a fall can't be restarted.
    if (moveStat == hanging) moveStat = falling;
}

// While falling, the box ignores the robot and drops by 3.58, 4.16 and so on, until it is set on
// the floor. The next call returns fire once, and the twelfth call after that hides the box and
// returns gone.
Item::Result Item::_play_loop(double robotX, double robotY) {
    switch (moveStat) {
    case hanging: setPosition({robotX, robotY + hangBelow}); return nothing;
    case falling:
        ++fallCnt;
        setY(y() + speedY + 0.58 * fallCnt);
        if (y() > floorY) {
            setY(floorY);
            moveStat = landed;
            get_cnt = 0;
        }
        return nothing;
    case landed:
        if (!once_ok_flg) {
            once_ok_flg = true;
            return fire;
        }
        if (++get_cnt > stayAfterFiring) {
            hide();
            moveStat = hidden;
            return gone;
        }
        return nothing;
    default: return nothing;
    }
}

} // namespace vellmoor
