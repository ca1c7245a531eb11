// Characters drawn by the running game (GameRun.h): the pixels on the back buffer are those of the
// character's cell in its sheet, where the cell is not transparent, and nothing else changes.
#include "tests/game/app/GameRun.h"
#include "game/engine/Draw.h"
#include "game/play/CharaDrawing.h"
#include "game/play/SpriteSource.h"

TEST_F(GameRun, TheHeroIsDrawnWithThePixelsOfItsSheetCell)
{
    ASSERT_TRUE(PlayStage(SAMPLE_STAGE));
    cPlayer& hero = Stage()->Player();
    ASSERT_EQ(hero.SizeFactor(), 1);
    for (int facing : { 1, 0 }) {
        SCOPED_TRACE(facing ? "facing right" : "facing left");
        hero.m_nFacing = facing;
        SpriteSource src = {};
        int offset = hero.GetFrameOffset(src);
        FillSpriteSource(src, SPRITE_CHARA, hero.m_Def.m_nGraphicKind, hero.m_nGraphic, offset, &hero,
                         hero.CurrentAnimationFrame());
        ASSERT_NE(src.lpImage, nullptr);
        int x0 = hero.m_nScrLeft, y0 = hero.m_nScrTop, w = hero.m_nSpriteW, h = hero.m_nSpriteH;
        DDClear(&BackBuffer, 16);
        DWORD cleared = Pixel(&BackBuffer, x0 - 1, y0 - 1);
        std::vector<DWORD> before = Region(&BackBuffer, x0, y0, w, h);
        DrawChara(hero, &BackBuffer);
        int drawn = 0, wrong = 0;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                DWORD shown = Pixel(&BackBuffer, x0 + i, y0 + j);
                bool ink = !IsTransparent(src.lpImage, src.nSourceX + i, src.nSourceY + j);
                DWORD expected = ink ? Pixel(src.lpImage, src.nSourceX + i, src.nSourceY + j) : before[j * w + i];
                drawn += ink;
                wrong += shown != expected;
            }
        EXPECT_GT(drawn, w * h / 8);                    // the hero, not an empty cell
        EXPECT_EQ(wrong, 0);
        // Nothing around the character changed.
        EXPECT_EQ(Pixel(&BackBuffer, x0 - 1, y0 - 1), cleared);
        EXPECT_EQ(Pixel(&BackBuffer, x0 + w, y0 + h), cleared);
    }
    EXPECT_EQ(s_nCloseRequests, 0);
}
