#pragma once

#include "runtime/display/Clip.h"

namespace vellmoor {

/// The gift robot: it drops in from above the screen carrying a gift box, swings from side to side across the room
/// until it is caught with a tap, then flies away upward while the box falls.
class SkillItem final : public Clip {
public:
    enum Move { absent = 0, flyingIn = 1, leaving = 2 };
    /// Delivery state shared with the room: idle, robot and box busy, one of them finished.
    enum Delivery { busy = 0, halfDone = 1, idle = 2 };

    static constexpr int max_fly = 4;
    static constexpr int speedX = 3;
    static constexpr int stageWidth = 640;

    SkillItem();

    /// Reads the swinging height from the robot's place in the room and parks it off the stage. The room calls it
    /// once it has placed its parts, before any box is hung under the robot.
    void measure();
    void _shutsugen(int item);
    void _tap();
    void _play_loop();
    /// The item that a robot still flying in carries, else 0.
    [[nodiscard]] int _change_save_item() const { return moveFlg == flyingIn ? myItem : 0; }
    void _remove();

    int moveFlg = absent;
    int myItem = 0;
    int fall_ok_flg = idle;

private:
    void finishHalf() { fall_ok_flg = fall_ok_flg == halfDone ? idle : halfDone; }

    Clip& kirakira = clip("kirakira");
    bool measured = false;
    int startY = 0;
    int shutugen_posY = -200;
    int myWidthHalf = 0;
    int myHeightHalf = 0;
    int switchFlgX = 0;
    int switchFlgY = 2;
    int speedY = 1;
    int outSpeed = 0;
};

/// The gift box that the robot carries: it hangs under the robot, falls to the floor when the robot is caught, fires
/// its gift on landing and goes a moment later. Frame n shows the box of item n.
class Item final : public Clip {
public:
    enum Stat { hidden = 0, hanging = 1, falling = 2, landed = 3 };
    enum Result { nothing = 0, fire = 1, gone = 2 };

    static constexpr int speedY = 3;
    static constexpr int hangBelow = 35;
    static constexpr int floorY = 320;
    static constexpr int stayAfterFiring = 11;

    Item();

    void _set(int item, double x, double y);
    void _open_set();
    Result _play_loop(double robotX, double robotY);

    int myNo = 0;

private:
    int moveStat = hidden;
    int fallCnt = 0;
    int get_cnt = 0;
    bool once_ok_flg = false;
};

} // namespace vellmoor
