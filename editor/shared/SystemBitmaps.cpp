// The system bitmaps, their composites, the character-specific bitmaps and the drawing of one
// palette object.
#include "editor/shared/SystemBitmaps.h"
#include "core/Path.h"
#include "core/Report.h"
#include "model/EdStage.h"
#include "model/ProjectGlobals.h"
#include <algorithm>
#include <cstring>

namespace {

// Loads the editor's pictures into 8-bit surfaces and draws palette objects from them. FillTable
// writes the load requests, LoadSystemBitmaps loads each row and then builds the composites from
// the loaded sheets, and LoadCharaBitmaps loads the database's own character pictures in pairs,
// plain and mirrored. The Draw functions for blocks, characters and items all go through
// DrawPaletteObject, which turns a graphic number into a sheet cell. Loading has to come before
// drawing, and LoadCharaBitmaps has to run again when the database's picture list changes, since
// CharaBitmaps is indexed by entry number.
const int CELL = 32;
const int SHEET_ROWS = 15;                      // cells per column of a picture sheet
// Eight columns of 32 pixels by fifteen rows of 32.
const int COMPOSE_WIDTH = 256, COMPOSE_HEIGHT = 480;

// The table's rows: path, colour depth, mask flag, mirror cell width, width, height.
DibLoadRequest Row(const char* path, int bMask, int mirrorWidth = 0, int width = 0, int height = 0)
{
    DibLoadRequest request = {};
    snprintf(request.szPath, sizeof(request.szPath), "%s", path);
    // CopyCell works on 8-bit surfaces alone, so the composites depend on this depth.
    request.nBitDepth = 8;
    request.bMask = bMask;
    request.nMirrorWidth = mirrorWidth;
    request.nWidth = width;
    request.nHeight = height;
    return request;
}

void FillTable()
{
    static const char* const CHARACTER_FILES[8] = {
        "bmp\\Character1.bmp", "bmp\\Character2.bmp", "bmp\\Character3.bmp", "bmp\\Character4.bmp",
        "bmp\\Character5.bmp", "bmp\\Character6.bmp", "bmp\\Character7.bmp", "bmp\\Character8.bmp",
    };
    SystemBitmaps[SYSBMP_BACK].cRequest = Row("bmp\\Back.bmp", 0);
    SystemBitmaps[SYSBMP_BLOCK].cRequest = Row("bmp\\Block.bmp", 1);
    for (int i = 0; i < 8; ++i) {
        // Two neighbouring rows per file, the plain sheet and then the one mirrored in 32-pixel
        // cells. DrawPaletteObject counts on this when it adds 1 for a character facing right.
        SystemBitmaps[SYSBMP_CHARA_FIRST + 2 * i].cRequest = Row(CHARACTER_FILES[i], 1);
        SystemBitmaps[SYSBMP_CHARA_FIRST + 2 * i + 1].cRequest = Row(CHARACTER_FILES[i], 1, CELL);
    }
    SystemBitmaps[SYSBMP_ITEM].cRequest = Row("bmp\\Item.bmp", 1);
    SystemBitmaps[SYSBMP_ITEM_MINI].cRequest = Row("bmp\\Item_Mini.bmp", 1);
    SystemBitmaps[SYSBMP_SHOT].cRequest = Row("bmp\\Shot.bmp", 1);
    SystemBitmaps[SYSBMP_MARK].cRequest = Row("bmp\\Mark.bmp", 1);
    SystemBitmaps[SYSBMP_WORLD_BACK].cRequest = Row("bmp\\WorldBack.bmp", 0);
    SystemBitmaps[SYSBMP_WORLD_CHIP].cRequest = Row("bmp\\WorldMapChip.bmp", 1);
    SystemBitmaps[SYSBMP_WORLD_EVENT].cRequest = Row("bmp\\WorldEvent.bmp", 1);
    SystemBitmaps[SYSBMP_SYMBOL].cRequest = Row("bmp\\Symbol.bmp", 1);
    SystemBitmaps[SYSBMP_ACCESSORY].cRequest = Row("bmp\\Accessory.bmp", 1);
    // Relies on the composite indexes following one another, as BuildComposites does. These are
    // the rows that give a size of their own.
    for (int i = SYSBMP_COMPOSE_BLOCK; i <= SYSBMP_COMPOSE_MARK; ++i)
        SystemBitmaps[i].cRequest = Row("E", 1, 0, COMPOSE_WIDTH, COMPOSE_HEIGHT);
}

// Rows 0 and 22 take a picture of the project; an empty path or a picture that is not there
// leaves the row empty.
bool LoadOptionalRow(int index, const std::string& path)
{
    SystemBitmap& row = SystemBitmaps[index];
    // Released before the checks, so that a picture from an earlier load does not stay when the
    // new path is empty or missing.
    row.cSurface.Release();
    // A path that would not fit with its terminator counts as missing and is not cut short, which
    // could name another file.
    if (path.empty() || path.size() >= sizeof(row.cRequest.szPath) || !FileExists(path.c_str())) return true;
    snprintf(row.cRequest.szPath, sizeof(row.cRequest.szPath), "%s", path.c_str());
    // The result is not passed on: a background that fails to load does not stop
    // LoadSystemBitmaps.
    row.cSurface.Load(row.cRequest);
    return true;
}

// Copies a rectangle of pixels and mask between two 8-bit surfaces, clipped to both.
void CopyCell(cDibSurface& to, int dx, int dy, cDibSurface& from, int sx, int sy, int width, int height)
{
    // At 8 bits a pixel is one byte, so the width in pixels serves as the byte count of the copies
    // below.
    if (!to.GetBits() || !from.GetBits() || to.GetBitDepth() != 8 || from.GetBitDepth() != 8) return;
    // A negative origin drops the whole copy; clipping is done at the right and bottom edges only.
    if (sx < 0 || sy < 0 || dx < 0 || dy < 0) return;
    // A source 100 pixels wide asked for 256 copies 100, and the rest of the target keeps what it
    // had.
    width = std::min({ width, from.GetWidth() - sx, to.GetWidth() - dx });
    height = std::min({ height, from.GetHeight() - sy, to.GetHeight() - dy });
    if (width <= 0 || height <= 0) return;
    // GDI may still hold batched drawing for these bitmaps; it has to be finished before their
    // memory is read or written directly.
    GdiFlush();
    for (int y = 0; y < height; ++y) {
        memcpy(to.GetBits() + (size_t)(dy + y) * to.GetStride() + dx, from.GetBits() + (size_t)(sy + y) * from.GetStride() + sx, width);
        // The mask is addressed with the stride of the pixels, and is copied only when both
        // surfaces have one.
        if (to.GetMaskBits() && from.GetMaskBits())
            memcpy(to.GetMaskBits() + (size_t)(dy + y) * to.GetStride() + dx,
                   from.GetMaskBits() + (size_t)(sy + y) * from.GetStride() + sx, width);
    }
}

// Colour 0 everywhere, transparent in the mask.
void ClearComposite(cDibSurface& surface)
{
    if (!surface.GetBits()) return;
    GdiFlush();
    size_t bytes = (size_t)surface.GetStride() * surface.GetHeight();
    memset(surface.GetBits(), 0, bytes);
    if (surface.GetMaskBits()) memset(surface.GetMaskBits(), 0xFF, bytes);
}

void BuildComposites()
{
    // Cleared first, because a sheet smaller than the composite leaves the remainder untouched,
    // and old cells would show there.
    for (int i = SYSBMP_COMPOSE_BLOCK; i <= SYSBMP_COMPOSE_MARK; ++i) ClearComposite(SystemBitmaps[i].cSurface);
    cDibSurface& blocks = SystemBitmaps[SYSBMP_COMPOSE_BLOCK].cSurface;
    CopyCell(blocks, 0, 0, SystemBitmaps[SYSBMP_BLOCK].cSurface, 0, 0, COMPOSE_WIDTH, COMPOSE_HEIGHT);
    cDibSurface& charas = SystemBitmaps[SYSBMP_COMPOSE_CHARA].cSurface;
    // Column j takes the first column of character sheet j, so a cell's place, 15 * j + row, is
    // its graphic number.
    for (int j = 0; j < 8; ++j)
        CopyCell(charas, j * CELL, 0, SystemBitmaps[SYSBMP_CHARA_FIRST + 2 * j].cSurface, 0, 0, CELL, COMPOSE_HEIGHT);
    cDibSurface& items = SystemBitmaps[SYSBMP_COMPOSE_ITEM].cSurface;
    // Item cells lie in every second column of the sheet. Item 17 is column 1, row 2: read from
    // (64, 64), placed at (32, 64).
    for (int j = 0; j < 8; ++j)
        CopyCell(items, j * CELL, 0, SystemBitmaps[SYSBMP_ITEM].cSurface, j * 2 * CELL, 0, CELL, COMPOSE_HEIGHT);
    cDibSurface& shots = SystemBitmaps[SYSBMP_COMPOSE_SHOT].cSurface;
    // The shot sheet has 30 cells of 16 pixels per column; each column is split over two composite
    // columns and centred in 32-pixel cells. Shot 47 is j = 1, k = 17: read from (32, 272), placed
    // at (104, 72), which is column 3, row 2.
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 30; ++k)
            CopyCell(shots, (k / 15) * CELL + j * 2 * CELL + 8, (k % 15) * CELL + 8, SystemBitmaps[SYSBMP_SHOT].cSurface,
                     j * CELL, k * 16, 16, 16);
    cDibSurface& marks = SystemBitmaps[SYSBMP_COMPOSE_MARK].cSurface;
    CopyCell(marks, 0, 0, SystemBitmaps[SYSBMP_MARK].cSurface, 0, 0, COMPOSE_WIDTH, COMPOSE_HEIGHT);
}

// A cell of a sheet at full size, or at half size in the upper right quarter.
void DrawCell(cDibSurface& surface, int x, int y, cDibSurface& source, int sx, int sy, int side, int bHalf)
{
    // Only a 32-pixel cell at full size can be copied as it is; a larger one, say of 64, is shrunk
    // into the 32-pixel square below.
    if (!bHalf && side == CELL) {
        surface.Blt(x, y, CELL, CELL, source, sx, sy, 0);
        return;
    }
    RECT dest = bHalf ? RECT{ x + 16, y, x + 32, y + 16 } : RECT{ x, y, x + CELL, y + CELL };
    RECT src = { sx, sy, sx + side, sy + side };
    surface.StretchBlt(dest, source, src, 0);
}

// The column offsets a character takes from its animation set for its states.
int AnimeSetShift(const cEdChara& chara)
{
    const cEdAnimeSet* lpSet = nullptr;
    // An index outside the list, for example after the list got shorter, gives no shift.
    if (chara.m_nAnimeSet >= 0 && chara.m_nAnimeSet < g_Database.m_vAnimeSet.Count()) lpSet = &g_Database.m_vAnimeSet[chara.m_nAnimeSet];
    if (!lpSet) return 0;
    // The shifts add up: an invincible character that also flies, with shifts of 2 and 4, is drawn
    // 6 columns further on.
    int shift = 0;
    if (chara.m_nInvincible) shift += lpSet->m_nInvincibleShift;
    if (chara.m_nBlock) shift += lpSet->m_nBlockShift;
    if (chara.m_nFly) shift += lpSet->m_nFlyShift;
    return shift;
}

// The cell of a character-specific bitmap that a record draws: its column, for a character moved
// on as its animation set says.
int ExclusiveCell(int column, const cEdChara* lpChara)
{
    // Shared by DrawPaletteObject and ExclusiveCellNote, so that the note speaks of the very cell
    // that is drawn.
    return column + (lpChara ? AnimeSetShift(*lpChara) : 0);
}

} // namespace

SystemBitmap SystemBitmaps[SYSTEM_BITMAP_COUNT];
// Entry n of the database list has its plain picture at 2 * n and the mirrored one at 2 * n + 1.
// The pair of entry 0 stays empty.
cVector<std::unique_ptr<cDibSurface>> CharaBitmaps;

// Stops at the first required picture that does not load; the rows after it and the composites are
// then not brought up to date. The two backgrounds are optional.
bool LoadSystemBitmaps()
{
    FillTable();
    for (int i = 0; i < SYSTEM_BITMAP_COUNT; ++i) {
        if (i == SYSBMP_BACK) {
            LoadOptionalRow(i, Stage.m_vBgLayer.empty() ? std::string() : Stage.m_vBgLayer[0].m_strPicture);
            continue;
        }
        if (i == SYSBMP_WORLD_BACK) {
            LoadOptionalRow(i, g_WorldMap.m_bBgImage ? g_WorldMap.m_strBgImage : std::string());
            continue;
        }
        if (!SystemBitmaps[i].cSurface.Load(SystemBitmaps[i].cRequest)) return false;     // Load tells the user
    }
    // Has to follow the loop, which loads both the sheets and the composites' own surfaces.
    BuildComposites();
    return true;
}

bool LoadCharaBitmaps()
{
    const cVector<cEdBmpCharaExc>& entries = g_Database.m_vBmpCharaExc;
    cVector<std::unique_ptr<cDibSurface>> surfaces;
    surfaces.resize(entries.size() * 2);
    // Every slot gets a surface, if an empty one, so that drawing can dereference it when an entry
    // has no path or loading stopped early.
    for (auto& surface : surfaces) surface.reset(new cDibSurface);
    // The new list is in place before anything is loaded; the old surfaces are freed when the
    // function returns.
    CharaBitmaps.swap(surfaces);
    // Graphic 0 means no picture, as DrawPaletteObject draws nothing for it.
    for (int n = 1; n < entries.Count(); ++n) {
        const cEdBmpCharaExc& entry = entries[n];
        if (entry.m_strPath.empty()) continue;
        // The sheet is mirrored cell by cell, so the width must be that of one cell: a huge size
        // of 3 gives 96 pixels, 0 is raised to 32 and 20 is held at 512.
        int mirror = entry.m_bHuge ? std::max(1, std::min(entry.m_nHugeSize, 16)) * CELL : CELL;
        if (!FileExists(entry.m_strPath.c_str()) || !CharaBitmaps.At(2 * n)->LoadFile(entry.m_strPath.c_str(), 8, 1, 0, 0) ||
            !CharaBitmaps.At(2 * n + 1)->LoadFile(entry.m_strPath.c_str(), 8, 1, mirror, 0)) {
            ErrorBoxF("%s の読み込みに失敗！", entry.m_strPath.c_str());
            return false;
        }
    }
    return true;
}

void DrawPaletteObject(cDibSurface& surface, int x, int y, int recordKind, int graphicKind, int graphic, int column,
                       const cEdChara* lpChara, int bMark, int markIndex, int bHalf)
{
    // Leaves before the mark as well, so an unused record draws nothing at all.
    if (graphic <= 0) return;
    int n = graphic, e = column;
    // Blocks and items may show a character's picture too, but facing and animation shifts apply
    // to character records alone.
    const cEdChara* lpRecord = recordKind == RECORD_CHARA ? lpChara : nullptr;
    switch (graphicKind) {
    case GKIND_BLOCK:
        // Sheets are numbered down the columns: graphic 17 is column 1, row 2, at (32, 64).
        DrawCell(surface, x, y, SystemBitmaps[SYSBMP_BLOCK].cSurface, n / SHEET_ROWS * CELL, n % SHEET_ROWS * CELL, CELL, bHalf);
        break;
    case GKIND_CHARA: {
        int row;
        if (lpRecord) {
            e += AnimeSetShift(*lpRecord);
            // n / 15 picks the sheet and n % 15 the row in it: graphic 32 facing right uses the
            // mirrored row of sheet 2, at y = 64.
            row = SYSBMP_CHARA_FIRST + 2 * (n / SHEET_ROWS) + (lpRecord->m_bFaceRight ? 1 : 0);
        } else if (e >= 20) {
            row = SYSBMP_CHARA_FIRST + 1 + 2 * (n / SHEET_ROWS);
            e -= 20;
        } else {
            row = SYSBMP_CHARA_FIRST + 2 * (n / SHEET_ROWS);
        }
        // Leaves only the switch, so the mark below is still drawn.
        if (row > SYSBMP_CHARA_LAST || e < 0) break;
        DrawCell(surface, x, y, SystemBitmaps[row].cSurface, e * CELL, n % SHEET_ROWS * CELL, CELL, bHalf);
        break;
    }
    case GKIND_ITEM:
        if (bHalf) {
            // The small sheet keeps columns 32 pixels apart but has rows of 16, hence the
            // different factors.
            surface.Blt(x + 16, y, 16, 16, SystemBitmaps[SYSBMP_ITEM_MINI].cSurface, n / SHEET_ROWS * CELL, n % SHEET_ROWS * 16, 0);
        } else {
            surface.Blt(x, y, CELL, CELL, SystemBitmaps[SYSBMP_ITEM].cSurface, n / SHEET_ROWS * 2 * CELL, n % SHEET_ROWS * CELL, 0);
        }
        break;
    case GKIND_SHOT: {
        cDibSurface& shots = SystemBitmaps[SYSBMP_SHOT].cSurface;
        int sx = n / 30 * CELL, sy = n % 30 * 16;
        // At half size the shot shrinks to 8 by 8, centred in the upper right quarter.
        if (bHalf) surface.StretchBlt(RECT{ x + 20, y + 4, x + 28, y + 12 }, shots, RECT{ sx, sy, sx + 16, sy + 16 }, 0);
        else surface.Blt(x + 8, y + 8, 16, 16, shots, sx, sy, 0);
        break;
    }
    case GKIND_CHARA_EXC: {
        // The database list may have grown since LoadCharaBitmaps ran, so both lists are checked,
        // up to the mirrored slot.
        if (n >= g_Database.m_vBmpCharaExc.Count() || 2 * n + 1 >= CharaBitmaps.Count()) break;
        const cEdBmpCharaExc& entry = g_Database.m_vBmpCharaExc[n];
        int cell = ExclusiveCell(e, lpRecord);
        if (cell < 0) break;
        int sx = 0, sy = 0;
        entry.CellOrigin(cell, sx, sy);
        cDibSurface& source = *CharaBitmaps.At(2 * n + (lpRecord && lpRecord->m_bFaceRight ? 1 : 0));
        DrawCell(surface, x, y, source, sx, sy, entry.CellSide(), bHalf);
        break;
    }
    }
    // Drawn last, so that it lies over the picture.
    if (bMark && markIndex >= 0) {
        cDibSurface& marks = SystemBitmaps[SYSBMP_MARK].cSurface;
        DrawCell(surface, x, y, marks, markIndex / SHEET_ROWS * CELL, markIndex % SHEET_ROWS * CELL, CELL, bHalf);
    }
}

void DrawBlockData(cDibSurface& surface, int x, int y, const cEdBlock& record, int bHalf)
{
    DrawPaletteObject(surface, x, y, RECORD_BLOCK, record.m_nGraphicKind, record.m_nGraphic, record.m_nFrame, nullptr,
                      record.m_nSymbol != 0, record.m_nSymbolCell, bHalf);
}

void DrawCharaData(cDibSurface& surface, int x, int y, const cEdChara& record, int bHalf)
{
    // Passes the record itself, from which the facing and the animation shift are taken; blocks
    // and items pass null.
    DrawPaletteObject(surface, x, y, RECORD_CHARA, record.m_nGraphicKind, record.m_nGraphic, record.m_nGraphicOffset,
                      &record, record.m_nSymbol != 0, record.m_nSymbolCell, bHalf);
}

void DrawItemData(cDibSurface& surface, int x, int y, const cEdItem& record, int bHalf)
{
    DrawPaletteObject(surface, x, y, RECORD_ITEM, record.m_nGraphicKind, record.m_nGraphic, record.m_nFrame, nullptr,
                      record.m_nSymbol != 0, record.m_nSymbolCell, bHalf);
}

// Returns an empty text when there is nothing to tell: another graphic kind, an entry out of
// range, or a cell that fits.
std::string ExclusiveCellNote(int graphicKind, int graphic, int column, const cEdChara* lpChara)
{
    const cVector<cEdBmpCharaExc>& entries = g_Database.m_vBmpCharaExc;
    if (graphicKind != GKIND_CHARA_EXC || graphic <= 0 || graphic >= entries.Count()) return std::string();
    const cEdBmpCharaExc& entry = entries[graphic];
    // Checking the plain picture is enough, as the mirrored one comes from the same file.
    const cDibSurface* lpPicture = 2 * graphic < CharaBitmaps.Count() ? CharaBitmaps.At(2 * graphic).get() : nullptr;
    int width = lpPicture ? lpPicture->GetWidth() : 0, height = lpPicture ? lpPicture->GetHeight() : 0;
    if (width <= 0 || height <= 0) return FormatText("※専用bmp %d「%s」に画像がありません", graphic, entry.m_strName.c_str());
    int cell = ExclusiveCell(column, lpChara), side = entry.CellSide(), x = 0, y = 0;
    entry.CellOrigin(cell, x, y);
    // A cell may end exactly at the edge: with a side of 32 and x = 32, a picture 64 wide still
    // holds it. A negative cell, which is not drawn, gets the note too.
    if (cell >= 0 && x + side <= width && y + side <= height) return std::string();
    return FormatText("※コマ%dは画像（%d×%d）に収まりません（1行%dコマ）", cell, width, height, entry.CellsPerRow());
}
