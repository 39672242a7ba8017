#pragma once

#include <array>
#include <string_view>

namespace vellmoor {

/// Every sound of the game, in the order of registration. Each asset is a file of assets/sound/ by its name.
namespace soundAssets {

struct Effect {
    std::string_view name;
    std::string_view asset;
    double volume;
};

struct Track {
    std::string_view name;
    std::string_view asset;
    double startMs;
};

/// Played once from their start, their data made at start-up. A name given twice keeps its first asset.
inline constexpr std::array<Effect, 38> effects{{
    {"shizuku", "ShizukuSound", 0.3},
    {"tentou", "TentouSound", 0.05},
    {"bristane", "BristaneSound", 0.3},
    {"jouki", "JoukiSound", 0.2},
    {"noClick", "NoClickSound", 0.3},
    {"click", "ClickSound", 0.3},
    {"skillOpen", "SkillOpenSound", 0.5},
    {"skillMove", "SkillMoveSound", 0.3},
    {"tapSmoke", "TapSmokeSound", 0.6},
    {"charge", "ChargeSound", 0.3},
    {"tab", "TabSound", 0.3},
    {"lvup", "LvupSound", 0.3},
    {"rankup", "RankupSound", 0.3},
    {"gamen", "GamenMoveSound", 0.3},
    {"popon", "PopOnSound", 0.3},
    {"popoff", "PopOffSound", 0.3},
    {"chain", "ChainSound", 0.8},
    {"tv", "TvSound", 0.3},
    {"open", "OpenSound", 0.3},
    {"titleBristane", "TitleBristane", 0.5},
    {"titleLogo", "TitleLogo", 0.4},
    {"meterMax", "MeterMax", 0.3},
    {"se_sl", "SlSound", 0.8},
    {"giftPowUp", "GiftUpSound", 0.3},
    {"clockKane", "Clock_Sound1", 0.3},
    {"fly", "FlySound", 0.3},
    {"machi_1_2", "M_1_2_youkouroSE", 0.3},
    {"machi_2_2", "M_2_2_nazoSE", 0.3},
    {"machi_3_3", "M_3_3_entotsuSE", 0.6},
    {"machi_3_2", "M_3_2_waterSE", 0.3},
    {"machi_4_4", "M_4_4_fushaSE", 0.3},
    {"machi_4_3", "M_4_3_bristane", 0.3},
    {"machi_5_1", "M_5_1_moveSE", 0.3},
    {"machi_henka", "MachiHenkaSE", 0.3},
    {"no_chunyu", "NoChunyu", 0.3},
    {"machi_henka", "MachiHenkaSound", 0.3},
    {"machi_stop", "MachiStopSound", 0.3},
    {"fall", "arm_fallSound", 0.3},
}};

/// Looped from their start offset, their data made at the first play.
inline constexpr std::array<Track, 3> tracks{{
    {"bristane", "BristaneSound", 100},
    {"tassei", "TasseiSound", 30},
    {"ending", "EndingSound", 0},
}};
inline constexpr int trackPlays = 30000;
inline constexpr double trackVolume = 0.6;

/// The silent endless loop that keeps some platforms' audio open.
inline constexpr std::string_view silentLoop = "DummyBGM";

} // namespace soundAssets
} // namespace vellmoor
