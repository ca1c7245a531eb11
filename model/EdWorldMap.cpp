// World map document: records per data version, defaults, validation, the cell grid and the
// event operations of the world map editor.
#include "model/EdWorldMap.h"
#include "core/Report.h"

// Keeps a world map consistent while it is read, edited and written. The map holds chips, a grid
// of cells that are indexes into the chips, events with one or more pages, and event templates.
// Cells lie in rows of m_nPitch entries, a power of two not below the width, so the grid has
// unused columns at the right. Reading loads all lists before it repairs the grid and then
// validates, as each step relies on the one before. The editing methods change the lists directly
// and leave position checks to Validate.
const ChoiceList EventTypeNames  = { "ワールド", "道", "壁" };
const ChoiceList AfterClearNames = { "しない", "2周目へ突入", "タイトルへ戻る" };

namespace {

const int DEFAULT_CHIP_COUNT = 10;
const int DEFAULT_BG_COLOR   = 16;

int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

} // namespace

// The reserved fields are registered although nothing here uses them; they hold their place in the
// file.
void cEdMapChip::RegisterFields(int)
{
    ClearFields();
    RegisterInt(&m_nReserved);
    RegisterInt(&m_bNoPass);
    RegisterInt(&m_nGraphic);
    RegisterString(&m_strReserved);
    RegisterString(&m_strName);
}

void cEdWorldEventPage::RegisterFields(int nVersion)
{
    ClearFields();
    RegisterInt(&m_nType);
    RegisterInt(&m_nGraphic);
    RegisterInt(&m_nWorldNo);
    RegisterInt(&m_bPassNoClear);
    RegisterInt(&m_bPlayAfterClear);
    RegisterInt(&m_nAfterGameClear);
    RegisterInt(&m_nCondWorld);
    RegisterInt(&m_nCondVar);
    RegisterInt(&m_nCondValue);
    RegisterInt(&m_nCondCompare);
    if (nVersion >= VER_WORLDPAGE_SCORE) RegisterInt(&m_nCondScore);
    RegisterString(&m_strWorldName);
    RegisterString(&m_strStartStage);
}

bool cEdWorldEventPage::Read(cDataStream& stream)
{
    if (!Load(stream)) return false;
    // Files from before this field have no score condition, and 0 stands for that.
    if (stream.GetVersion() < VER_WORLDPAGE_SCORE) m_nCondScore = 0;
    Validate();
    return stream.Good();
}

bool cEdWorldEventPage::Write(cDataStream& stream)
{
    Validate();
    return Save(stream);
}

// Choices and the variable tested index fixed tables of both programs: an unknown value means
// nothing (a world page, no condition).
void cEdWorldEventPage::Validate()
{
    // Out-of-range values are replaced, not clamped: a m_nCondVar of 300 becomes 0, not 255.
    if (!EventTypeNames.IsValid(m_nType)) m_nType = WORLD_EVENT_WORLD;
    if (!AfterClearNames.IsValid(m_nAfterGameClear)) m_nAfterGameClear = 0;
    if (m_nCondCompare < 0 || m_nCondCompare >= WORLD_COMPARE_COUNT) m_nCondCompare = 0;
    if (m_nCondVar < 0 || m_nCondVar > 255) m_nCondVar = 0;
    if (m_nWorldNo < 0 || m_nWorldNo > WORLD_NUMBER_MAX) m_nWorldNo = 0;
}

void cEdWorldEvent::RegisterFields(int)
{
    ClearFields();
    RegisterInt(&m_nX);
    RegisterInt(&m_nY);
    RegisterString(&m_strName);
}

bool cEdWorldEvent::Read(cDataStream& stream)
{
    // The pages follow the event's own fields, and Validate then supplies a page if the file had
    // none.
    if (!Load(stream) || !ReadList(m_Pages, stream)) return false;
    Validate();
    return stream.Good();
}

bool cEdWorldEvent::Write(cDataStream& stream)
{
    Validate();
    Save(stream);
    WriteList(m_Pages, stream);
    return true;
}

void cEdWorldEvent::SetDefault()
{
    Clear();
    m_Pages.resize(1);
    Validate();
}

// Every event has a first page: the editor draws it and the game tests it.
void cEdWorldEvent::Validate()
{
    if (m_Pages.empty()) m_Pages.resize(1);
    for (cEdWorldEventPage& page : m_Pages) page.Validate();
}

void cEdWorldMap::RegisterFields(int)
{
    ClearFields();
    RegisterInt(&m_nWidth);
    RegisterInt(&m_nHeight);
    RegisterInt(&m_nPitch);
    RegisterInt(&m_nPitch_Shift);
    RegisterInt(&m_nStartX);
    RegisterInt(&m_nStartY);
    RegisterInt(&m_nBgColor);
    RegisterInt(&m_bBgImage);
    RegisterString(&m_strName);
    RegisterString(&m_strBgImage);
}

bool cEdWorldMap::Read(cDataStream& stream)
{
    // The chips have to be loaded before FitCellsAfterReading, which compares the cells with their
    // number.
    if (!Load(stream) || !ReadList(m_Chips, stream) || !m_Cells.Read(stream)) return false;
    if (!ReadList(m_Events, stream) || !ReadList(m_Templates, stream)) return false;
    FitCellsAfterReading();
    Validate();
    return stream.Good();
}

bool cEdWorldMap::Write(cDataStream& stream)
{
    // Drops events that lie off the map for good, also from the map in memory. The cells are not
    // checked here; SetSize and FitCellsAfterReading keep their count at pitch times height.
    Validate();
    Save(stream);
    WriteList(m_Chips, stream);
    m_Cells.Write(stream);
    WriteList(m_Events, stream);
    WriteList(m_Templates, stream);
    return true;
}

void cEdWorldMap::SetDefault()
{
    Clear();
    m_strName = "ワールド";
    m_nStartX = 9;
    m_nStartY = 7;
    m_nBgColor = DEFAULT_BG_COLOR;
    m_bBgImage = 0;
    m_Chips.resize(DEFAULT_CHIP_COUNT);
    for (int i = 0; i < DEFAULT_CHIP_COUNT; ++i) {
        m_Chips[i].m_nGraphic = i;
        // Chips 0 to 4 block the way and 5 to 9 let the player pass. New cells hold 0, the first
        // blocking chip.
        m_Chips[i].m_bNoPass = i < 5 ? 1 : 0;
        m_Chips[i].m_strName = i < 5 ? "通行不可" : "通行可";
    }
    // With no cells left, SetSize takes the map as new and copies nothing over from the old grid.
    m_Cells.clear();
    SetSize(20, 15);
    m_Events.clear();
    m_Templates.resize(1);
    m_Templates[0].m_strName = "デフォルト";
}

// The start cell lies on the map; an event outside the map is dropped.
void cEdWorldMap::Validate()
{
    // Width and height must be at least 1 by now, or the upper bound would be -1; Read sees to
    // that by fitting the size first.
    m_nStartX = Clamp(m_nStartX, 0, m_nWidth - 1);
    m_nStartY = Clamp(m_nStartY, 0, m_nHeight - 1);
    // The index moves on only when nothing was erased, because the next event slides into the
    // freed place.
    for (size_t i = 0; i < m_Events.size();) {
        cEdWorldEvent& event = m_Events[i];
        event.Validate();
        if (event.m_nX < 0 || event.m_nX >= m_nWidth || event.m_nY < 0 || event.m_nY >= m_nHeight)
            m_Events.EraseAt(i);
        else
            ++i;
    }
    for (cEdWorldEvent& event : m_Templates) event.Validate();
}

int cEdWorldMap::SetSize(int width, int height)
{
    if (width == 0 || height == 0) {
        ErrorBoxECF("SetSize()で 0 を指定しました！");
        return 0;
    }
    bool keep = !m_Cells.empty();
    // The old shape and cells are put aside before the size changes, since both are needed for the
    // copy. The overlap keeps its place at the top left. Events and the start cell are not
    // touched: after shrinking from 20 to 10 columns, an event at x = 12 stays in the list until
    // Validate.
    GridShape oldShape = Shape();
    cVector<int32_t> oldCells;
    if (keep) {
        oldCells.swap(m_Cells);
        ErrorBoxECF("nBeforeWidth = %d,nBeforePitch = %d,nBeforePitch_Shift = %d", m_nWidth, m_nPitch, m_nPitch_Shift);
    }
    m_nWidth = width;
    m_nHeight = height;
    CalcPitch(width, &m_nPitch, &m_nPitch_Shift);
    m_Cells.Reset((size_t)m_nPitch * m_nHeight);
    if (keep) CopyGridOverlap(oldCells, oldShape, m_Cells, Shape(), 0, 0);
    return 1;
}

// A damaged file may carry any size, pitch and cell count: the size is bounded, the pitch
// follows the width, the grid gets its written length (remapped when the stored pitch was
// consistent with it) and every cell names an existing chip.
void cEdWorldMap::FitCellsAfterReading()
{
    GridShape stored = Shape();
    // The order of the tests matters: the shift is bounded before 1 is shifted by it, and the
    // height is known to be positive before it enters the unsigned product.
    bool storedConsistent = stored.nShift >= 0 && stored.nShift < 16 && m_nPitch == (1 << stored.nShift) &&
                            stored.nWidth >= 1 && stored.nWidth <= m_nPitch && stored.nHeight >= 1 &&
                            m_Cells.size() == (size_t)m_nPitch * stored.nHeight;
    m_nWidth = Clamp(m_nWidth, 1, WORLD_MAP_MAX_WIDTH);
    m_nHeight = Clamp(m_nHeight, 1, WORLD_MAP_MAX_HEIGHT);
    CalcPitch(m_nWidth, &m_nPitch, &m_nPitch_Shift);
    size_t count = (size_t)m_nPitch * m_nHeight;
    // Rows move only if the pitch changed. With a stored pitch of 64 and a new one of 32, row 1
    // must go from index 64 to 32. With an equal pitch the rows already lie right, and the resize
    // below just adds or cuts at the end.
    if (storedConsistent && stored.nShift != m_nPitch_Shift) {
        cVector<int32_t> cells(count);
        CopyGridOverlap(m_Cells, stored, cells, Shape(), 0, 0);
        m_Cells.swap(cells);
    }
    m_Cells.resize(count);
    uint32_t chips = (uint32_t)m_Chips.size();
    for (size_t i = 0; i < count; ++i) {
        // The mask gives the column, as the pitch is a power of two. At pitch 32 and width 20,
        // index 51 is column 19 and stays, while 52 is column 20 and is set to 0. The unsigned
        // comparison below also catches negative cells, which turn into very large numbers.
        bool outsideRow = (int)(i & (m_nPitch - 1)) >= m_nWidth;
        if (outsideRow || (uint32_t)m_Cells[i] >= chips) m_Cells[i] = 0;
    }
    if (m_nBgColor < 0 || m_nBgColor > 255) m_nBgColor = DEFAULT_BG_COLOR;
}

BOOL cEdWorldMap::IsEventAt(int x, int y) const
{
    for (const cEdWorldEvent& event : m_Events)
        if (event.m_nX == x && event.m_nY == y) return TRUE;
    return FALSE;
}

// The pointer leads into m_Events, so adding or removing events makes it invalid. If several
// events share the cell, the first one is returned.
cEdWorldEvent* cEdWorldMap::FindEvent(int x, int y)
{
    for (cEdWorldEvent& event : m_Events)
        if (event.m_nX == x && event.m_nY == y) return &event;
    return nullptr;
}

// Removes all events on the cell, as a file may hold more than one there, and keeps the order of
// the rest. TRUE means that at least one was removed.
BOOL cEdWorldMap::RemoveEventsAt(int x, int y)
{
    size_t before = m_Events.size();
    m_Events.erase(std::remove_if(m_Events.begin(), m_Events.end(),
                                  [x, y](const cEdWorldEvent& e) { return e.m_nX == x && e.m_nY == y; }),
                   m_Events.end());
    return m_Events.size() != before;
}

// Compares addresses, not contents, so a copy of an event is not found and gives FALSE, as does
// null.
BOOL cEdWorldMap::RemoveEvent(const cEdWorldEvent* lpEvent)
{
    for (size_t i = 0; i < m_Events.size(); ++i)
        if (&m_Events[i] == lpEvent) return m_Events.EraseAt(i);
    return FALSE;
}

// Replaces whatever stands on the cell. If the event comes from another cell of this map, the
// original stays there, so this copies and does not move.
void cEdWorldMap::PlaceEvent(const cEdWorldEvent& event, int x, int y)
{
    cEdWorldEvent placed = event;           // the event may be one of the list's own
    RemoveEventsAt(x, y);
    placed.m_nX = x;
    placed.m_nY = y;
    m_Events.push_back(placed);
}

int cEdWorldMap::NextFreeWorldNumber(const cEdWorldEvent* lpExcept) const
{
    // One slot more than the highest number lets the number itself be the index; slot 0 is not
    // used. With 1, 2 and 4 taken the result is 3, and 0 means that none is free.
    std::vector<bool> taken(WORLD_NUMBER_MAX + 1);
    for (const cEdWorldEvent& event : m_Events) {
        if (&event == lpExcept) continue;
        for (const cEdWorldEventPage& page : event.m_Pages)
            if (page.m_nType == WORLD_EVENT_WORLD && page.m_nWorldNo >= 1 && page.m_nWorldNo <= WORLD_NUMBER_MAX)
                taken[page.m_nWorldNo] = true;
    }
    for (int n = 1; n <= WORLD_NUMBER_MAX; ++n)
        if (!taken[n]) return n;
    return 0;
}

// The world pages of the event share one number. lpExcept names the event's own entry in the list,
// whose present numbers would otherwise count as taken. If none is free, the pages get 0.
void cEdWorldMap::AssignWorldNumbers(cEdWorldEvent& event, const cEdWorldEvent* lpExcept) const
{
    int number = NextFreeWorldNumber(lpExcept);
    for (cEdWorldEventPage& page : event.m_Pages)
        if (page.m_nType == WORLD_EVENT_WORLD) page.m_nWorldNo = number;
}

// Sets the cells to chip 0 and leaves the grid's size and the events alone.
void cEdWorldMap::ClearCells()
{
    m_Cells.Fill(0);
}
