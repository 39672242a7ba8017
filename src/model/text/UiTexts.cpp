/*
 * Builds all display texts once and hands out the same constant set from then on. Screens pick
 * fragments by position, so the order of entries is the contract: an entry added or removed in the
 * middle shifts each index after it.
 */
#include "model/text/UiTexts.h"

namespace vellmoor {

namespace {

const std::string times = "배";
const std::string plus = "＋";
const std::string seconds = "초";
const std::string hoursOf = "시간분의";
// Starts with its own space, so "200" + `unitA` shows the number, a gap and a coloured A.
const std::string unitA = " <font color='#B13600'>A</font>";

// Called once for the town's descriptions and once for the shared texts, which gives two separate
// lists with the same wording.
OneBased<std::string> townTexts() {
    return {
        "마을의 전구에 불이 들어왔어요!\r어둡던 골목이 환하게 밝아졌어요.",
        "보일러가 다시 움직여요!\r뜨거운 열로 전기를 만들어 내요.",
        "자석 기계가 깨어났어요!\r고철을 척척 집어 옮기고 있어요.",
        "별을 비추는 기계가 돌아가요!\r무언가의 균형을 잡아 주고 있어요.",
        "용광로에 불이 붙었어요!\r쇠를 녹여 새 부품을 만들어요.",
        "텔레비전이 켜졌어요!\r화면에 마을의 모습이 비쳐요.",
        "역에 불이 환하게 켜졌어요!\r기차가 짐을 싣고 힘차게 달려요.",
        "분수에서 물이 솟아요!\r물길을 따라 마을 곳곳으로 흘러가요.",
        "굴뚝에서 연기가 피어올라요!\r무언가 커다란 것을 만들고 있어요.",
        "시계탑이 다시 시간을 알려요!\r댕댕 종소리가 마을에 울려요.",
        "풍차가 돌기 시작했어요!\r바람이 마을에 힘을 보태요.",
        "커다란 톱니바퀴가 돌아가요!\r준비가 하나둘 갖춰지고 있어요.",
        "마을 전체가 움직이기 시작했어요!",
        "마을의 날개가 펄럭이기 시작했어요!",
        "기구의 프로펠러가 돌아가요!\r이제 모든 준비가 끝났어요!",
        "",
    };
}

UiTexts make() {
    UiTexts texts;
    // Counting from 1, `times` is [7], `seconds` is [9] and `plus` is [18]. The same word stands
    // at several indexes, so one use can be reworded without touching the others.
    texts.textUIstr = {
        "랭크",
        "터치",
        "방치 중 획득한 전력",
        "전력 발생량 ",
        "터치 시 발생량 ",
        "전력 : ",
        times,
        " : 앞으로 ",
        seconds,
        " 획득",
        "마지막까지 시청하면\r보너스 전력 획득!",
        "",
        "",
        "",
        "",
        "",
        "",
        plus,
        "%",
        "/",
        "전체 스킬이",
        "레벨",
        seconds,
        "분의 전력 획득",
        "10초간 동력실 전력 발생량이 ",
        times,
        "30초간 1회 터치로 발생되는 전력이 ",
        times,
        " / 초",
        "기프트 전체\r효과가",
        times,
        "전체 동력의\r전력이",
        times,
        "터치로 발생되는\r전력이",
        times,
        "재생 가능한 동영상이 없습니다.\r잠시만 기다려 주십시오.",
        plus,
        "×",
        plus,
        times,
        times,
        times,
        seconds,
        plus,
        seconds,
        hoursOf,
        hoursOf,
        hoursOf,
    };
    texts.textSkillstr = {"전력 기프트", "치즈 기프트", "터치 기프트", "전력 기프트"};

    const std::string effects[] = {"톱니바퀴 전체 생산량\r", "터치로 발생되는 전력\r", "전력 기프트 효과\r",
                                   "치즈 기프트 효과\r", "터치 기프트 효과\r"};
    std::vector<std::string> kouka;
    // Five effects and one more entry fill [1] to [6]. The second pass fills [7] to [12], where
    // only the sixth differs, by its closing CR. The town's six follow without line breaks, so a
    // new effect has to go into all three groups.
    for (const auto& effect : effects) kouka.emplace_back(effect);
    kouka.emplace_back("전력 획득");
    for (const auto& effect : effects) kouka.emplace_back(effect);
    kouka.emplace_back("전력 획득\r");
    for (const char* town : {"톱니바퀴 전체 발생량 ", "터치로 발생되는 전력", "전력 기프트 효과", "치즈 기프트 효과",
                             "터치 기프트 효과", "전력 획득"})
        kouka.emplace_back(town);
    texts._tassei_kouka_text = OneBased<std::string>::from(std::move(kouka));

    texts._machi_setsumei = townTexts();
    texts.tweet_text = townTexts();
    texts._tutorial_mes = {
        "어서 와요! 어두운 마을에 불을 밝혀 줄 당신에게\r200" + unitA + "의 전력을 선물할게요.",
        "이 전력으로 첫 번째 장치인\r톱니바퀴를 열어 보세요.",
        "톱니바퀴가 돌기 시작했어요!\r이제 가만히 있어도 전력이 모여요.",
        "동력실을 터치하면 전력을 더 얻을 수 있어요.\r600" + unitA + "가 될 때까지 터치해 보세요.",
        "600" + unitA + "가 모였어요!\r마을로 가서 전력을 주입해 봐요.",
        "전력을 주입해보도록 합시다.",
        "이러한 방식으로 전력을 모아 주입하여\r마을을 발전시켜 나가보도록 합시다.",
    };
    return texts;
}

} // namespace

const UiTexts& UiTexts::get() {
    // A function-local static is built on the first call, even with several threads, and the
    // reference stays good until the program ends.
    static const UiTexts texts = make();
    return texts;
}

} // namespace vellmoor
