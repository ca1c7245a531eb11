// Every place a record names a database entry: the finder names it as the editor shows its
// record and says what it becomes past the end of its list, and the checks make it just that.
#include "model/DatabaseRefs.h"
#include "model/CommandTable.h"
#include "model/EdSystem.h"
#include "model/EntryChoices.h"
#include "tests/model/RecordTesting.h"
#include <gtest/gtest.h>
#include <functional>
#include <type_traits>

namespace {

// Numbers 0 to 2 are inside such a list, so 5 is past its end for every kind of reference. The
// expected texts below spell the number out as 5番, so changing it means changing them too.
const int PAST_END = 5;         // the test database has three entries in every list

// The documents a reference can be in; nothing in them names an entry past the end of a list
// until a case puts one there.
struct Documents {
    Documents()
    {
        // Two entries each, so that entry 1 exists; the cases work on that one and the texts show
        // its number.
        stage.m_vPalBlock.resize(2);
        stage.m_vPalChara.resize(2);
        stage.m_vPalItem.resize(2);
        // A named entry is shown with its name in 「」 after the number. The block and the item stay
        // unnamed, so their texts have the number alone.
        stage.m_vPalChara[1].m_strName = "的";
        animes[1].m_strName = "歩き";
    }
    cEdChara& Chara() { return stage.m_vPalChara[1]; }
    cEdItem&  Item()  { return stage.m_vPalItem[1]; }
    // The command of the kind in a flow of the stage palette's character 1, made the first time.
    cEdCommand& Command(int kind)
    {
        // Each case reaches its command twice, to set the value and to read it after the checks,
        // so a flow made earlier has to be found again. Looking at m_vCommand[0] relies on no flow
        // here being without a command.
        for (cEdFlow& flow : Chara().m_vFlow)
            if (flow.m_vCommand[0].m_nKind == kind) return flow.m_vCommand[0];
        cEdFlow flow;
        flow.m_vCommand.resize(1);
        cEdCommand& command = flow.m_vCommand[0];
        command.m_nKind = (uint8_t)kind;
        // The command table gives the number of parameters of the kind, so a slot the kind has can
        // be indexed straight away.
        command.m_vParam.resize(GetCommandRow(COMMAND_SET_CHARA, kind).nParams);
        // Asked after the kind is set. The ショット and ソード cases go through m_spShot, which would not
        // be there without this.
        if (command.NeedsShot()) command.NewShot();
        Chara().m_vFlow.push_back(flow);
        // The flow was copied into the palette, so the reference has to be to that copy and not to
        // the local one. Making another flow may move it.
        return Chara().m_vFlow.back().m_vCommand[0];
    }
    std::vector<std::string> Find(const cEdDatabase& database)
    {
        cDatabaseRefFinder finder;
        // The ends come from the database before the documents are searched; Describe needs them
        // to say what a number past the end becomes.
        finder.SetEnds(database);
        // The paths are just labels here, repeated at the start of each text. The animations are
        // given none: the finder names their file itself.
        FindInStage(stage, "data\\stg4\\a.stg4_616", finder);
        FindInSystem(system, "data\\System.dat", finder);
        FindInDefaults(options, "data\\PrjOption.dat", finder);
        FindInAnimations(animes, finder);
        std::vector<std::string> found;
        for (const cDatabaseRefUse& use : finder.Found()) found.push_back(use.strFile + "：" + finder.Describe(use));
        return found;
    }
    void Check()
    {
        // The animations are not checked here, which is why the sample case expects its number to
        // stay 5.
        stage.Normalize();
        system.Validate();
        options.m_DefaultBlock.Validate();
        options.m_DefaultChara.Validate();
        options.m_DefaultItem.Validate();
    }

    cEdStage          stage;
    cEdSystem         system;
    cPrjOption        options;
    // A default member initializer cannot be written with plain parentheses, so the two animations
    // are given through a temporary vector.
    cVector<cEdAnime> animes = cVector<cEdAnime>(2);
};

} // namespace

TEST(DatabaseRefs, EachReferenceIsNamedWithWhatItBecomesAndTheChecksMakeItThat)
{
    // The checks are called without a database, yet their results depend on its three entries per
    // list, so this object has to live as long as the cases run.
    TestDatabase database;
    using Ref = std::function<int(Documents&, int)>;     // sets the reference to the value given
                                                          // (-1: leaves it) and reads it back
    auto field = [](auto pick) {
        // Turns a function that returns a reference to a member into a Ref. The cast goes to the
        // member's own type, so 8, 16 and 32 bit members share one wrapper. The picker runs on
        // reading as well, so whatever it prepares, such as the graphic kind, is set again then.
        return [pick](Documents& d, int value) -> int {
            auto& ref = pick(d);
            if (value >= 0) ref = (std::remove_reference_t<decltype(ref)>)value;
            return (int)ref;
        };
    };
    auto commandParam = [&](int kind, int slot) {
        // The kind and the slot are captured by value because the Ref is called long after
        // commandParam has returned.
        return field([kind, slot](Documents& d) -> int32_t& { return d.Command(kind).m_vParam[slot]; });
    };
    // The text is both the name of the case in a failure and the exact string the finder has to
    // give.
    struct Case {
        const char* lpText;
        Ref         ref;
        int         nAfter;                               // after the checks
    };
    // What a number past the end becomes depends on the member, not just on the list: the アニメ of
    // ウエイト may be absent and goes from 5 to なし, stored as 0, while アニメの実行 needs one and goes from
    // 5 to 1. A basic animation set goes to 0, which is an entry there and not なし.
    const Case cases[] = {
        { "data\\stg4\\a.stg4_616：ステージパレットのキャラ 1「的」のグラフィック：キャラの専用bmp 5番 → 1番",
          field([](Documents& d) -> int16_t& { d.Chara().m_nGraphicKind = GRAPHIC_KIND_BITMAP; return d.Chara().m_nGraphic; }), 1 },
        { "data\\stg4\\a.stg4_616：ステージパレットのキャラ 1「的」のアニメセット：基本アニメセット 5番 → 0番",
          field([](Documents& d) -> int16_t& { return d.Chara().m_nAnimeSet; }), 0 },
        { "data\\stg4\\a.stg4_616：ステージパレットのキャラ 1「的」の初期のキャラエフェクト：キャラエフェクト 5番 → なし",
          field([](Documents& d) -> int16_t& { return d.Chara().m_nStartEffect; }), 0 },
        { "data\\stg4\\a.stg4_616：ステージパレットのキャラ 1「的」の死亡時のキャラエフェクト：キャラエフェクト 5番 → なし",
          field([](Documents& d) -> int16_t& { return d.Chara().m_nDeathEffect; }), 0 },
        { "data\\stg4\\a.stg4_616：ステージパレットのキャラ 1「的」の体当たりのエフェクト：エフェクト 5番 → なし",
          field([](Documents& d) -> int16_t& { return d.Chara().m_nBodyEffect; }), 0 },
        { "data\\stg4\\a.stg4_616：ステージパレットのブロック 1のグラフィック：キャラの専用bmp 5番 → 1番",
          field([](Documents& d) -> int16_t& {
              // The number is looked up among the character bitmaps under this graphic kind, so
              // the kind is set before the number is handed out.
              d.stage.m_vPalBlock[1].m_nGraphicKind = GRAPHIC_KIND_BITMAP;
              return d.stage.m_vPalBlock[1].m_nGraphic;
          }), 1 },
        { "data\\stg4\\a.stg4_616：ステージパレットのアイテム 1のグラフィック：キャラの専用bmp 5番 → 1番",
          field([](Documents& d) -> int16_t& { d.Item().m_nGraphicKind = GRAPHIC_KIND_BITMAP; return d.Item().m_nGraphic; }), 1 },
        { "data\\stg4\\a.stg4_616：ステージパレットのアイテム 1の効果音：効果音 5番 → なし",
          field([](Documents& d) -> int16_t& { return d.Item().m_nSound; }), 0 },
        { "data\\stg4\\a.stg4_616：ステージパレットのアイテム 1のコマンド「BGMの再生」のBGM：BGM 5番 → 1番",
          field([](Documents& d) -> int32_t& {
              // Made on the first call only: a second command would leave the first in place, and
              // a fresh one would lose the value the checks have just changed.
              if (d.Item().m_vCommand.empty()) {
                  cEdCommand command;
                  command.m_nSet = COMMAND_SET_ITEM;
                  // An item's command stores its kind with the offset taken off, so the set and
                  // the kind together tell which command it is.
                  command.m_nKind = CMD_BGM - ITEM_CMD_KIND_OFFSET;
                  command.m_vParam.resize(2);
                  d.Item().m_vCommand.push_back(command);
              }
              return d.Item().m_vCommand[0].m_vParam[0];
          }), 1 },
        { "data\\stg4\\a.stg4_616：ステージパレットのキャラ 1「的」のコマンド「ウエイト」のアニメ：アニメ 5番 → なし",
          field([](Documents& d) -> int16_t& { return d.Command(CMD_WAIT).m_nAnime; }), 0 },
        { "data\\stg4\\a.stg4_616：ステージパレットのキャラ 1「的」のコマンド「ウエイト」の効果音：効果音 5番 → なし",
          field([](Documents& d) -> int16_t& { return d.Command(CMD_WAIT).m_nSound; }), 0 },
        { "data\\stg4\\a.stg4_616：ステージパレットのキャラ 1「的」のコマンド「ショット」のエフェクト：エフェクト 5番 → なし",
          field([](Documents& d) -> int16_t& { return d.Command(CMD_SHOT).m_spShot->m_nEffect; }), 0 },
        { "data\\stg4\\a.stg4_616：ステージパレットのキャラ 1「的」のコマンド「ソード」のソードタイプ：ソードタイプ 5番 → 0番",
          field([](Documents& d) -> uint8_t& { return d.Command(CMD_SWORD).m_spShot->m_nMoveType; }), 0 },
        { "data\\stg4\\a.stg4_616：ステージパレットのキャラ 1「的」のコマンド「基本アニメセットの変更」の基本アニメセット：基本アニメセット 5番 → 0番",
          commandParam(CMD_ANIME_SET, 0), 0 },
        { "data\\stg4\\a.stg4_616：ステージパレットのキャラ 1「的」のコマンド「アニメの実行」のアニメ：アニメ 5番 → 1番",
          commandParam(CMD_ANIME, 0), 1 },
        { "data\\stg4\\a.stg4_616：ステージパレットのキャラ 1「的」のコマンド「エフェクトの実行」のエフェクト：エフェクト 5番 → 1番",
          commandParam(CMD_EFFECT, 0), 1 },
        { "data\\stg4\\a.stg4_616：ステージパレットのキャラ 1「的」のコマンド「キャラエフェクトの実行」のキャラエフェクト：キャラエフェクト 5番 → 1番",
          commandParam(CMD_CHARA_EFFECT, 0), 1 },
        { "data\\stg4\\a.stg4_616：ステージパレットのキャラ 1「的」のコマンド「画面エフェクトの実行」の画面エフェクト：画面エフェクト 5番 → 1番",
          commandParam(CMD_SCR_EFFECT, 0), 1 },
        { "data\\stg4\\a.stg4_616：ステージパレットのキャラ 1「的」のコマンド「ピクチャーの表示」のピクチャー：ピクチャー 5番 → 1番",
          commandParam(CMD_PICTURE, 0), 1 },
        { "data\\stg4\\a.stg4_616：ステージパレットのキャラ 1「的」のコマンド「効果音の再生」の効果音：効果音 5番 → 1番",
          commandParam(CMD_SOUND, 0), 1 },
        { "data\\stg4\\a.stg4_616：ステージパレットのキャラ 1「的」のコマンド「グラフィックの変更」のグラフィック：キャラの専用bmp 5番 → 1番",
          field([](Documents& d) -> int32_t& {
              // Parameter 0 is the graphic kind and parameter 1 the number, so the number is a
              // reference to a bitmap only with this kind in front of it.
              cEdCommand& command = d.Command(CMD_GRAPHIC);
              command.m_vParam[0] = GRAPHIC_KIND_BITMAP;
              return command.m_vParam[1];
          }), 1 },
        { "data\\stg4\\a.stg4_616：配置したキャラ (2, 3)のグラフィック：キャラの専用bmp 5番 → 1番",
          field([](Documents& d) -> int16_t& {
              // A character placed on the map is a record of its own, apart from the palette, and
              // is named by its cell instead of a palette number.
              cEdChara& cell = d.stage.m_vChara[d.stage.CellIndex(2, 3)];
              cell.m_nGraphicKind = GRAPHIC_KIND_BITMAP;
              return cell.m_nGraphic;
          }), 1 },
        { "data\\stg4\\a.stg4_616：ステージの設定のBGM：BGM 5番 → なし",
          field([](Documents& d) -> int32_t& { return d.stage.m_nBgm; }), 0 },
        { "data\\System.dat：システム設定のチャレンジのBGM：BGM 5番 → なし",
          field([](Documents& d) -> int32_t& { return d.system.m_nnBgm[2]; }), 0 },
        { "data\\PrjOption.dat：データのデフォルト設定のキャラのグラフィック：キャラの専用bmp 5番 → 1番",
          field([](Documents& d) -> int16_t& {
              d.options.m_DefaultChara.m_nGraphicKind = GRAPHIC_KIND_BITMAP;
              return d.options.m_DefaultChara.m_nGraphic;
          }), 1 },
        // The sample is the editor's own: its page shows it clamped to the last bitmap.
        { "data\\database\\Anime.dat：アニメ 1「歩き」のサンプル：キャラの専用bmp 5番 → 2番",
          field([](Documents& d) -> int16_t& { d.animes[1].m_nSampleKind = GRAPHIC_KIND_BITMAP; return d.animes[1].m_nSampleNo; }),
          PAST_END },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpText);
        // New documents for each case, so that a number left past the end by one case is not found
        // in the next.
        Documents documents;
        c.ref(documents, PAST_END);
        // Comparing the whole list also shows that nothing else in the documents is reported.
        EXPECT_EQ(documents.Find(database.m_Database), std::vector<std::string>{ c.lpText });
        documents.Check();
        // With -1 the value is only read, so this is what the checks have left.
        EXPECT_EQ(c.ref(documents, -1), c.nAfter);
        // A number the checks have corrected is no longer found. The sample keeps its 5, so it is
        // still reported once.
        EXPECT_EQ(documents.Find(database.m_Database).size(), c.nAfter == PAST_END ? 1u : 0u);
    }
}
