// System settings record: fields per data version, the built-in settings, the upgrades of older
// files and the fixed list lengths both programs rely on.
#include "model/EdSystem.h"
#include "model/DatabaseRefs.h"

// Converts the system settings record to and from its file form, for the current data version and
// for older ones. Reading loads the single fields that RegisterFields lists for the file's
// version, then the lists in a fixed order, upgrades an older file, fits the lists to their
// lengths and checks the choices. Writing fits and checks first, then saves in the same order with
// no version tests. DefaultTerms feeds both the built-in settings and the upgrade steps, so its
// positions matter twice. Files store a font as its position in the list below, so a new name
// belongs at the end.
const ChoiceList FontNames = {
    "System", "Terminal", "FixedSys", "Roman", "Script", "Modern", "Small Fonts", "MS Serif", "WST_Czec",
    "WST_Engl", "WST_Fren", "WST_Germ", "WST_Ital", "WST_Span", "WST_Swed", "Courier", "MS Sans Serif",
    "Marlett", "Arial", "Arial CE", "Arial CYR", "Arial Greek", "Arial TUR", "Arial Baltic", "Courier New",
    "Courier New CE", "Courier New CYR", "Courier New Greek", "Courier New TUR", "Courier New Baltic",
    "Lucida Console", "Lucida Sans Unicode", "Times New Roman", "Times New Roman CE", "Times New Roman CYR",
    "Times New Roman Greek", "Times New Roman TUR", "Times New Roman Baltic", "Wingdings", "Symbol",
    "Verdana", "Arial Black", "Comic Sans MS", "Impact", "Georgia", "Franklin Gothic Medium",
    "Palatino Linotype", "Tahoma", "Trebuchet MS", "Webdings", "Estrangelo Edessa", "Gautami", "Latha",
    "Mangal", "MV Boli", "Raavi", "Shruti", "Tunga", "Sylfaen", "ＭＳ ゴシック", "ＭＳ Ｐゴシック", "MS UI Gothic",
    "ＭＳ 明朝", "ＭＳ Ｐ明朝", "Microsoft Sans Serif", "Gulim", "GulimChe", "Dotum", "DotumChe", "Batang",
    "BatangChe", "Gungsuh", "GungsuhChe", "SimSun", "NSimSun", "SimSun-PUA", "SimHei", "MingLiU", "PMingLiU",
    "Arial Narrow", "Book Antiqua", "Bookman Old Style", "Century", "Century Gothic", "Garamond",
    "MS Outlook", "HGｺﾞｼｯｸE", "HGPｺﾞｼｯｸE", "HGSｺﾞｼｯｸE", "HG丸ｺﾞｼｯｸM-PRO", "HG創英角ｺﾞｼｯｸUB", "HGP創英角ｺﾞｼｯｸUB",
    "HGS創英角ｺﾞｼｯｸUB", "HG創英角ﾎﾟｯﾌﾟ体", "HGP創英角ﾎﾟｯﾌﾟ体", "HGS創英角ﾎﾟｯﾌﾟ体", "HG正楷書体-PRO", "InMusicSym", "Kartika",
    "Vrinda", "メイリオ", "MT Extra", "HGｺﾞｼｯｸM", "HGPｺﾞｼｯｸM", "HGSｺﾞｼｯｸM", "HG行書体", "HGP行書体", "HGS行書体",
    "HG教科書体", "HGP教科書体", "HGS教科書体", "HG明朝B", "HGP明朝B", "HGS明朝B", "HG明朝E", "HGP明朝E", "HGS明朝E",
    "HG創英ﾌﾟﾚｾﾞﾝｽEB", "HGP創英ﾌﾟﾚｾﾞﾝｽEB", "HGS創英ﾌﾟﾚｾﾞﾝｽEB", "OCRB", "Sydnie"
};

// m_nBitmapDepth stores the position: 0 is the palette format, 1 the 24-bit one. UpgradeFrom also
// tests for 0 by number, so the order must stay.
const ChoiceList ColorDepthNames = { "256色(8bit) カラーパレットあり", "1677万色(24bit) カラーパレットなし" };

namespace {

// Terms are found by position, and UpgradeFrom takes entries 8, 9, 14 to 16, 22 and 23 from here
// by number. With fewer strings than SYS_TERM_COUNT the last pointers would be null, and
// SetDefault could not build strings from them.
const char* const DefaultTerms[SYS_TERM_COUNT] = {
    "ワールド", "ステージ", "スコア", "ハイスコア", "トータルスコア",
    "スコア", "残り時間", "クリア時間", "残りHP", "残りSP",
    "ステージに挑む", "やっぱりやめる",
    "セーブする", "やっぱりやめる",
    "オートセーブＯＮ", "オートセーブＯＦＦ", "保存先が不明です！一度は「セーブ」して下さい！",
    "タイトルへ戻る", "やっぱりやめる",
    "しゅうりょう", "つづける", "リトライ",
    "リトライ", "マップへ戻る",
    "Vキーでジャンルの切り替え", "スペースキーでタイトルへ戻る", "スペースキーで終了", "F3キーでランキングへ登録",
};

// SYS_TITLE_CHALLENGE names position 2, チャレンジ, by number, so moving the items means changing that
// constant too.
const char* const DefaultTitleMenu[SYS_TITLE_MENU_COUNT] = {
    "はじめから", "つづきから", "チャレンジ", "フリー", "リプレイ", "オプション", "しゅうりょう" };
// Position 1 is the item that UpgradeFrom inserts into older menus; its text is written out a
// second time there.
const char* const DefaultMapMenu[SYS_MAP_MENU_COUNT] = { "セーブ", "オートセーブ", "もどる", "タイトルへ" };
const char* const DefaultOptionMenu[SYS_OPTION_MENU_COUNT] = {
    "カラー", "BGM", "SE", "ランキング登録", "ランキング登録名", "もどる" };

// Stock targets carried by default: グラフィック, 基本アニメセット, 最大HP, 最大SP, 体当たりの威力,
// 体当たりの衝撃, 衝撃耐性, 慣性移動時の止まりやすさ, 行動.
const int DefaultStock[] = { 0, 1, 13, 14, 16, 17, 19, 20, 21 };
// Reset after death by default: 残りHP, 残りSP.
const int DefaultStockReset[] = { 11, 12 };

struct StatusDefault { const char* lpLabel; int nDigits; };
// One row per status item, in list order. UpgradeFrom relies on HP and SP being rows 2 and 3 when
// it hands out the bar thresholds.
const StatusDefault DefaultStatus[SYS_STATUS_ITEM_COUNT] = {
    { "スコア", 4 }, { "スコア", 3 }, { "HP", 0 }, { "SP", 0 }, { "人", 2 } };

// Resizes a fixed-length list, then moves the elements from k one place up (the last one drops
// out) and sets element k.
template<class T>
void InsertFixed(cVector<T>& list, size_t size, size_t k, const T& value)
{
    // Resizing comes first so that a short list loses padding and not data. Three map menu items,
    // for instance, grow to four with a blank last one; making room at 1 moves items 1 and 2 to 2
    // and 3, the blank drops out, and position 1 takes the value. A list that already has the full
    // length loses its last element.
    list.resize(size);
    list.MakeRoom(k);
    list[k] = value;
}

// Replaces the whole list, length included, so callers pass as many values as the list's fixed
// length. Both arguments must yield the same T: plain numbers give int, which is why the calls for
// uint8_t lists name the type.
template<class T>
void SetValues(cVector<T>& list, std::initializer_list<T> values)
{
    list.assign(values.begin(), values.end());
}

// The item's constructor has already enabled it, so only the text is missing.
cEdSysMenuItem MenuItem(const char* text)
{
    cEdSysMenuItem item;
    item.m_strText = text;
    return item;
}

// N is taken from the array, so the menu gets exactly as many items as the table has texts. The
// enabled flag is left to the item's own default.
template<size_t N>
void SetMenu(cVector<cEdSysMenuItem>& menu, const char* const (&texts)[N])
{
    menu.Reset(N);
    for (size_t i = 0; i < N; ++i) menu[i].m_strText = texts[i];
}

// Inserts a number entry at k as InsertFixed does; the entry keeps the string default of the
// element it takes the place of.
void InsertIniNumber(cVector<cEdSysIniEntry>& list, size_t k, const char* key, int value)
{
    list.resize(SYS_INI_ENTRY_COUNT);
    list.MakeRoom(k);
    list[k].SetNumber(key, value);
}

} // namespace

// Lists the fields that a file of the given version holds. The ones left out for an older version
// need a value from elsewhere: m_bNumber gets it in Read, the two bar fields in
// cEdSystem::UpgradeFrom, because only there is the item's position known.
void cEdSysStatusItem::RegisterFields(int nVersion)
{
    ClearFields();
    RegisterInt(&m_bShow);
    RegisterInt(&m_bSymbol);
    RegisterInt(&m_nDigits);
    if (nVersion >= VER_SYSTEM_STATUS_NUMBER) RegisterInt(&m_bNumber);
    if (nVersion >= VER_SYSTEM_STATUS_BAR) {
        RegisterInt(&m_nBarThreshold);
        RegisterInt(&m_nBarUnit);
    }
    RegisterString(&m_strLabel);
}

bool cEdSysStatusItem::Read(cDataStream& stream)
{
    if (!Load(stream)) return false;
    // Must follow Load: files from before this switch carry no value for it, and their items count
    // as having it on.
    if (stream.GetVersion() < VER_SYSTEM_STATUS_NUMBER) m_bNumber = 1;
    return stream.Good();
}

void cEdSysMenuItem::RegisterFields(int)
{
    ClearFields();
    RegisterInt(&m_bEnabled);
    RegisterString(&m_strText);
}

// A new item is enabled, including one that a list adds when it grows.
void cEdSysMenuItem::SetDefault()
{
    Clear();
    m_bEnabled = 1;
}

void cEdSysRanking::RegisterFields(int)
{
    ClearFields();
    RegisterInt(&m_bOn);
}

bool cEdSysRanking::Read(cDataStream& stream)
{
    // The flag list lies behind the fields, where Write puts it. Its length is whatever the file
    // says; cEdSystem cuts or extends it to SYS_RANKING_ITEM_COUNT afterwards.
    if (!Load(stream) || !m_bbItems.Read(stream)) return false;
    return stream.Good();
}

bool cEdSysRanking::Write(cDataStream& stream)
{
    Save(stream);
    m_bbItems.Write(stream);
    return true;
}

void cEdSysRanking::SetDefault()
{
    Clear();
    // Sizing the flags here lets cEdSystem::SetDefault use Fill on a fresh ranking, which would
    // have nothing to fill in an empty list.
    m_bbItems.Reset(SYS_RANKING_ITEM_COUNT);
}

void cEdSysIniEntry::RegisterFields(int)
{
    ClearFields();
    RegisterInt(&m_nType);
    RegisterInt(&m_nValue);
    RegisterString(&m_strKey);
    RegisterString(&m_strValue);
}

// Leaves m_strValue as it was. An entry that held a text before keeps it, and it is still saved
// along with the number.
void cEdSysIniEntry::SetNumber(const char* key, int value)
{
    m_strKey = key;
    m_nType = SYS_INI_NUMBER;
    m_nValue = value;
}

// The counterpart of SetNumber: m_nValue keeps its earlier number.
void cEdSysIniEntry::SetText(const char* key, const char* text)
{
    m_strKey = key;
    m_nType = SYS_INI_TEXT;
    m_strValue = text;
}

// Version tests stand at the field's own place in the record, since later versions put new fields
// between old ones. UpgradeFrom sets a value for each field tested here except the discarded one,
// so a new field needs a test here, a step there and, if Clear's value does not suit, a line in
// SetDefault.
void cEdSystem::RegisterFields(int v)
{
    ClearFields();
    if (v >= VER_SYSTEM_CLEAR_1UP) RegisterInt(&m_bClear1UP);
    RegisterInt(&m_nScorePer1UP);
    RegisterInt(&m_bHidePlacedOnPause);
    RegisterInt(&m_bSymbolImages);
    if (v >= VER_SYSTEM_FONT) RegisterInt(&m_nFont);
    if (v >= VER_SYSTEM_EVEN_SPACING) RegisterInt(&m_bEvenSpacing);
    if (v >= VER_SYSTEM_TEST_FLOWS) RegisterInt(&m_bTestFlowsAlways);
    if (v >= VER_SYSTEM_REPLAY_KEYS) RegisterInt(&m_bReplayKeys);
    if (v >= VER_SYSTEM_TITLE_IMAGE) RegisterInt(&m_bTitleImage);
    RegisterInt(&m_bShareLives);
    if (v >= VER_SYSTEM_LIVES) {
        RegisterInt(&m_bMapOnDeath);
        RegisterInt(&m_bLivesOnMap);
    }
    RegisterInt(&m_nWorldCount);
    RegisterInt(&m_bAllWorlds);
    // The inner tests count only within this block: a version below VER_SYSTEM_SCORE_DISPLAY has
    // none of these fields, whatever the other constants say.
    if (v >= VER_SYSTEM_SCORE_DISPLAY) {
        RegisterInt(&m_bStoryHighScore);
        RegisterInt(&m_bStoryTotalScore);
        if (v >= VER_SYSTEM_RESET_VARS) RegisterInt(&m_bStoryResetVars);
        if (v >= VER_SYSTEM_RETRY) RegisterInt(&m_bStoryRetry);
        RegisterInt(&m_bChallengeHighScore);
        RegisterInt(&m_bChallengeTotalScore);
        if (v >= VER_SYSTEM_RESET_VARS) RegisterInt(&m_bChallengeResetVars);
        if (v >= VER_SYSTEM_RETRY) RegisterInt(&m_bChallengeRetry);
        if (v >= VER_SYSTEM_RESET_VARS) RegisterInt(&m_bFreeResetVars);
        if (v >= VER_SYSTEM_TEST_RESET_VARS) RegisterInt(&m_bTestResetVars);
    }
    if (v >= VER_SYSTEM_BITMAP_DEPTH) {
        RegisterInt(&m_nBitmapDepth);
        RegisterChar(&m_cKeyR);
        RegisterChar(&m_cKeyG);
        RegisterChar(&m_cKeyB);
    }
    if (v >= VER_SYSTEM_COMPAT_212) RegisterInt(&m_bCompat212);
    // Versions from FIRST up to but not including END hold an integer that the record no longer
    // has. It still has to be consumed, or the integers after it would each take their neighbour's
    // value.
    if (v >= VER_SYSTEM_DROPPED_FIRST && v < VER_SYSTEM_DROPPED_END) RegisterInt(&g_nDiscard);
    if (v >= VER_SYSTEM_COMPAT_260) RegisterInt(&m_bCompat260);
    if (v >= VER_SYSTEM_DEATH_EFFECT) RegisterInt(&m_bDeathEffectByStatus);
    if (v >= VER_SYSTEM_INVINCIBLE_FX) RegisterInt(&m_bInvincibleEffect);
    if (v >= VER_SYSTEM_EFFECT_SPEED) RegisterInt(&m_nEffectSpeed);
    if (v >= VER_SYSTEM_COLOR_ANIMATION) RegisterInt(&m_bColorAnimation);
    if (v >= VER_SYSTEM_COMPAT_523) RegisterInt(&m_bCompat523);
    if (v >= VER_SYSTEM_COMPAT_554) RegisterInt(&m_bCompat554);
    RegisterString(&m_strTitle);
}

bool cEdSystem::Read(cDataStream& stream)
{
    // A false result here or below leaves the record partly overwritten; the earlier settings are
    // not restored.
    if (!Load(stream)) return false;
    int v = stream.GetVersion();
    // The lists follow in the order in which Write puts them. One that the file's version lacks is
    // skipped and not read as empty, because the stream has no count for it and the read would eat
    // into the next list.
    if (!m_bbStock.Read(stream)) return false;
    if (v >= VER_SYSTEM_STOCK_RESET && !m_bbStockReset.Read(stream)) return false;
    if (!ReadList(m_StatusItems, stream) || !m_nnLives.Read(stream)) return false;
    if (v >= VER_SYSTEM_LIVES && !m_bbInfiniteLives.Read(stream)) return false;
    if (v >= VER_SYSTEM_RANKINGS && !ReadList(m_Rankings, stream)) return false;
    if (!ReadStringList(m_strTerms, stream) || !ReadStringList(m_strSoundFiles, stream)) return false;
    if (!m_nnBgm.Read(stream)) return false;
    if (v >= VER_SYSTEM_MUSIC_LOOP && !m_bbBgmLoop.Read(stream)) return false;
    if (!ReadList(m_TitleMenu, stream) || !ReadList(m_MapMenu, stream) || !ReadList(m_OptionMenu, stream))
        return false;
    if (!ReadList(m_IniEntries, stream)) return false;
    // Comes before Validate, since an older file may lack m_nFont or m_nBitmapDepth and the
    // upgrade is what gives them a value to check.
    if (v < DATA_VERSION) UpgradeFrom(v);
    FitListsToFixedLengths();
    Validate();
    return stream.Good();
}

bool cEdSystem::Write(cDataStream& stream)
{
    // Saving changes the record in memory too: surplus list elements are gone and invalid choices
    // are replaced afterwards. The lists below are written whatever the version, so their order
    // must stay in step with Read.
    FitListsToFixedLengths();
    Validate();
    Save(stream);
    m_bbStock.Write(stream);
    m_bbStockReset.Write(stream);
    WriteList(m_StatusItems, stream);
    m_nnLives.Write(stream);
    m_bbInfiniteLives.Write(stream);
    WriteList(m_Rankings, stream);
    WriteStringList(m_strTerms, stream);
    WriteStringList(m_strSoundFiles, stream);
    m_nnBgm.Write(stream);
    m_bbBgmLoop.Write(stream);
    WriteList(m_TitleMenu, stream);
    WriteList(m_MapMenu, stream);
    WriteList(m_OptionMenu, stream);
    WriteList(m_IniEntries, stream);
    return true;
}

void cEdSystem::SetDefault()
{
    // Fields not named below, such as the compatibility switches, stay as Clear leaves them.
    Clear();
    m_nScorePer1UP = 100;
    m_bHidePlacedOnPause = 1;
    m_nFont = SYS_DEFAULT_FONT;
    m_bReplayKeys = 1;
    m_bTitleImage = 1;
    m_bShareLives = 1;
    m_bMapOnDeath = 1;
    m_bLivesOnMap = 1;
    m_nWorldCount = 40;
    m_bAllWorlds = 1;
    m_bStoryHighScore = m_bStoryTotalScore = m_bStoryResetVars = m_bStoryRetry = 1;
    m_bChallengeHighScore = m_bChallengeTotalScore = m_bChallengeResetVars = m_bChallengeRetry = 1;
    m_bFreeResetVars = 1;
    m_nEffectSpeed = 16;

    m_bbStock.Reset(SYS_STOCK_COUNT);
    // DefaultStock holds positions, not flags: nine of the 25 entries are switched on.
    for (int i : DefaultStock) m_bbStock[i] = 1;
    m_bbStockReset.Reset(SYS_STOCK_COUNT);
    for (int i : DefaultStockReset) m_bbStockReset[i] = 1;
    m_StatusItems.Reset(SYS_STATUS_ITEM_COUNT);
    for (int i = 0; i < SYS_STATUS_ITEM_COUNT; ++i) {
        m_StatusItems[i].m_bShow = 1;
        m_StatusItems[i].m_bSymbol = 1;
        m_StatusItems[i].m_strLabel = DefaultStatus[i].lpLabel;
        m_StatusItems[i].m_nDigits = DefaultStatus[i].nDigits;
    }
    // One value per mode in the order given at SYS_MODE_COUNT, so the 99 lives belong to
    // single-stage test play.
    SetValues(m_nnLives, { 5, 5, 5, 99 });
    SetValues(m_bbInfiniteLives, { 1, 1, 1, 1 });
    m_Rankings.Reset(SYS_MODE_COUNT);
    // Stops one short of the mode count: story, challenge and free get their ranking with all
    // items on, while single-stage test play keeps the ranking's own default.
    for (int i = 0; i < SYS_MODE_COUNT - 1; ++i) {
        m_Rankings[i].m_bOn = 1;
        m_Rankings[i].m_bbItems.Fill(1);
    }
    m_strTerms.assign(DefaultTerms, DefaultTerms + SYS_TERM_COUNT);
    m_strSoundFiles.Reset(SYS_SOUND_COUNT);
    m_nnBgm.Reset(SYS_MUSIC_COUNT);
    SetValues<uint8_t>(m_bbBgmLoop, { 1, 1, 1, 1 });
    SetMenu(m_TitleMenu, DefaultTitleMenu);
    SetMenu(m_MapMenu, DefaultMapMenu);
    SetMenu(m_OptionMenu, DefaultOptionMenu);
    // The order has to agree with the positions at which UpgradeFrom inserts entries, so that an
    // upgraded list and a new one line up.
    m_IniEntries.Reset(SYS_INI_ENTRY_COUNT);
    m_IniEntries[0].SetNumber("Direct3D", 2);
    m_IniEntries[1].SetNumber("WindowMode", 0);
    m_IniEntries[2].SetNumber("Bpp", 0);
    m_IniEntries[3].SetNumber("VSync", 2);
    m_IniEntries[4].SetNumber("D3D_FontCache", 0);
    m_IniEntries[5].SetNumber("DD_FontCache", 1);
    m_IniEntries[6].SetNumber("DD_VideoStretch", 0);
    m_IniEntries[7].SetNumber("ShowFps", 1);
    m_IniEntries[8].SetText("FreeStage", "");
}

// Each step fills or moves what files before its version lacked, in version order.
void cEdSystem::UpgradeFrom(int v)
{
    // Insert positions below are those of the step's own version and shift with later steps, so
    // the steps cannot be reordered. The values are not always the built-in ones: m_bTitleImage,
    // m_bMapOnDeath and m_bStoryRetry become 0 here but are 1 in SetDefault.
    if (v < VER_SYSTEM_TEST_FLOWS) m_bTestFlowsAlways = 0;
    if (v < VER_SYSTEM_TITLE_IMAGE) m_bTitleImage = 0;
    if (v < VER_SYSTEM_SCORE_DISPLAY)
        m_bStoryHighScore = m_bStoryTotalScore = m_bChallengeHighScore = m_bChallengeTotalScore = 1;
    // Position 16 is that of this version. The later inserts at 14 and 9 each push the flag up by
    // one, so it ends at 18.
    if (v < VER_SYSTEM_STOCK_16) InsertFixed<uint8_t>(m_bbStock, SYS_STOCK_COUNT, 16, 1);
    if (v < VER_SYSTEM_AUTOSAVE) {
        InsertFixed(m_MapMenu, SYS_MAP_MENU_COUNT, 1, MenuItem("オートセーブ"));
        // The three terms go in last one first, always at 12, so each pushes the previous one up
        // and they end as 14, 15, 16 in the right order. They then lie at 12 to 14; the two
        // inserts at 8 and 9 in a later step bring them to their final places, 14 to 16.
        InsertFixed<std::string>(m_strTerms, SYS_TERM_COUNT, 12, DefaultTerms[16]);
        InsertFixed<std::string>(m_strTerms, SYS_TERM_COUNT, 12, DefaultTerms[15]);
        InsertFixed<std::string>(m_strTerms, SYS_TERM_COUNT, 12, DefaultTerms[14]);
    }
    if (v < VER_SYSTEM_EVEN_SPACING) m_bEvenSpacing = 0;
    if (v < VER_SYSTEM_RANKING_HP_SP) {
        // The list may be short or empty in such a file, so rankings and flags are sized before
        // flags 3 and 4, HP left and SP left, are addressed.
        m_Rankings.resize(SYS_MODE_COUNT);
        for (cEdSysRanking& ranking : m_Rankings) {
            ranking.m_bbItems.resize(SYS_RANKING_ITEM_COUNT);
            ranking.m_bbItems[3] = ranking.m_bbItems[4] = 0;
        }
        InsertFixed<std::string>(m_strTerms, SYS_TERM_COUNT, 8, DefaultTerms[8]);
        InsertFixed<std::string>(m_strTerms, SYS_TERM_COUNT, 9, DefaultTerms[9]);
    }
    if (v < VER_SYSTEM_REPLAY_KEYS) m_bReplayKeys = 1;
    if (v < VER_SYSTEM_CLEAR_1UP) m_bClear1UP = 1;
    if (v < VER_SYSTEM_BITMAP_DEPTH) {
        // The old files count as 256-colour, with the transparent colour for 24-bit bitmaps set to
        // red 0, green 177, blue 0.
        m_nBitmapDepth = 0;
        m_cKeyR = 0;
        m_cKeyG = 177;
        m_cKeyB = 0;
    }
    if (v < VER_SYSTEM_RESET_VARS) m_bStoryResetVars = m_bChallengeResetVars = m_bFreeResetVars = 1;
    if (v < VER_SYSTEM_LIVES) {
        // Lives are limited in story, challenge and free mode and unlimited only in the last one,
        // single-stage test play.
        SetValues(m_bbInfiniteLives, { 0, 0, 0, 1 });
        m_bMapOnDeath = 0;
        m_bLivesOnMap = 0;
    }
    if (v < VER_SYSTEM_TEST_RESET_VARS) m_bTestResetVars = 1;
    if (v < VER_SYSTEM_RETRY_TERMS) {
        // No term is inserted after these two, so 22 and 23 are final positions. A list that began
        // with 21 terms was padded with seven blanks, and the seven inserts have now used them
        // all.
        InsertFixed<std::string>(m_strTerms, SYS_TERM_COUNT, 22, DefaultTerms[22]);
        InsertFixed<std::string>(m_strTerms, SYS_TERM_COUNT, 23, DefaultTerms[23]);
    }
    if (v < VER_SYSTEM_STOCK_14) InsertFixed<uint8_t>(m_bbStock, SYS_STOCK_COUNT, 14, 0);
    if (v < VER_SYSTEM_MUSIC_LOOP) SetValues<uint8_t>(m_bbBgmLoop, { 1, 1, 1, 1 });
    if (v < VER_SYSTEM_FONT) m_nFont = SYS_DEFAULT_FONT;
    if (v < VER_SYSTEM_STOCK_9) InsertFixed<uint8_t>(m_bbStock, SYS_STOCK_COUNT, 9, 0);
    if (v < VER_SYSTEM_COMPAT_212) m_bCompat212 = 1;
    if (v < VER_SYSTEM_RETRY) m_bStoryRetry = m_bChallengeRetry = 0;
    if (v < VER_SYSTEM_COMPAT_260) m_bCompat260 = 1;
    if (v < VER_SYSTEM_DEATH_EFFECT) m_bDeathEffectByStatus = 0;
    if (v < VER_SYSTEM_INI_DIRECT3D) {
        InsertIniNumber(m_IniEntries, 0, "Direct3D", 1);
        // The insert above has moved the entries up by one, so index 3 is VSync as in the built-in
        // list. A value of 3 or more becomes 2; 0 to 2 stay.
        if (m_IniEntries[3].m_nValue >= 3) m_IniEntries[3].m_nValue = 2;
    }
    if (v < VER_SYSTEM_INVINCIBLE_FX) m_bInvincibleEffect = 0;
    // Needs m_nBitmapDepth, which the earlier bitmap depth step sets for files without it: palette
    // bitmaps switch colour animation on, 24-bit ones off.
    if (v < VER_SYSTEM_COLOR_ANIMATION) m_bColorAnimation = m_nBitmapDepth == 0 ? 1 : 0;
    if (v < VER_SYSTEM_STOCK_RESET) m_bbStockReset.Reset(SYS_STOCK_COUNT);
    if (v < VER_SYSTEM_EFFECT_SPEED) m_nEffectSpeed = 16;
    if (v < VER_SYSTEM_COMPAT_523) m_bCompat523 = 1;
    if (v < VER_SYSTEM_COMPAT_554) m_bCompat554 = 1;
    if (v < VER_SYSTEM_INI_STRETCH)
        InsertIniNumber(m_IniEntries, 4, "DD_VideoStretch", 0);
    if (v < VER_SYSTEM_INI_FONT_CACHE) {
        // These push DD_VideoStretch, which the step before put at 4, up to 6. A list of five
        // entries has thus grown to nine, in the order of SetDefault.
        InsertIniNumber(m_IniEntries, 4, "D3D_FontCache", 0);
        InsertIniNumber(m_IniEntries, 5, "DD_FontCache", 1);
    }
    if (v < VER_SYSTEM_STATUS_BAR) {
        m_StatusItems.resize(SYS_STATUS_ITEM_COUNT);
        // Only HP and SP get a threshold: 33, with unit 1 making it per cent.
        for (int i : { 2, 3 }) {
            m_StatusItems[i].m_nBarThreshold = 33;
            m_StatusItems[i].m_nBarUnit = 1;
        }
    }
}

// Both programs address these lists by position: a file's own lengths are not kept.
void cEdSystem::FitListsToFixedLengths()
{
    // Surplus elements are cut off and missing ones added at the end, which is why entries that
    // belong in the middle have to be inserted by UpgradeFrom before this runs.
    m_bbStock.resize(SYS_STOCK_COUNT);
    m_bbStockReset.resize(SYS_STOCK_COUNT);
    m_StatusItems.resize(SYS_STATUS_ITEM_COUNT);
    m_nnLives.resize(SYS_MODE_COUNT);
    m_bbInfiniteLives.resize(SYS_MODE_COUNT);
    m_Rankings.resize(SYS_MODE_COUNT);
    for (cEdSysRanking& ranking : m_Rankings) ranking.m_bbItems.resize(SYS_RANKING_ITEM_COUNT);
    m_strTerms.resize(SYS_TERM_COUNT);
    m_strSoundFiles.resize(SYS_SOUND_COUNT);
    m_nnBgm.resize(SYS_MUSIC_COUNT);
    m_bbBgmLoop.resize(SYS_MUSIC_COUNT);
    m_TitleMenu.resize(SYS_TITLE_MENU_COUNT);
    m_MapMenu.resize(SYS_MAP_MENU_COUNT);
    m_OptionMenu.resize(SYS_OPTION_MENU_COUNT);
    m_IniEntries.resize(SYS_INI_ENTRY_COUNT);
}

void cEdSystem::Validate()
{
    // Music choices outside the database become 0; the font and colour depth tests below likewise
    // replace an unknown index by a usable one, 60 and 0.
    MapDatabaseRefs(cOutsideDatabaseReset());
    if (!FontNames.IsValid(m_nFont)) m_nFont = SYS_DEFAULT_FONT;
    if (!ColorDepthNames.IsValid(m_nBitmapDepth)) m_nBitmapDepth = 0;
}

void cEdSystem::MapDatabaseRefs(const cDatabaseRefMap& map)
{
    static const char* const MUSIC[SYS_MUSIC_COUNT] = { "タイトルのBGM", "ストーリーのBGM", "チャレンジのBGM", "オプションのBGM" };
    // Bounded twice: the list may still be shorter than four when this is called on its own, and
    // MUSIC has names for four entries only.
    for (int i = 0; i < m_nnBgm.Count() && i < SYS_MUSIC_COUNT; ++i)
        MapDatabaseRef(map, m_nnBgm[i], DB_BGM, OUTSIDE_ZERO, MUSIC[i]);
}

bool ReadStringList(cVector<std::string>& list, cDataStream& stream)
{
    uint32_t count;
    // The list is empty if the count cannot be read. If a string fails later, the list already has
    // its full length, with the strings from the failed one on not properly read.
    list.clear();
    if (!stream.ReadCount(count, 4)) return false;
    list.resize(count);
    for (std::string& text : list) {
        if (!ReadDataString(text, stream)) return false;
        if (g_bStripCR) StripCRFrom(text);
    }
    return stream.Good();
}

void WriteStringList(cVector<std::string>& list, cDataStream& stream)
{
    // Writes the list's present length, so a caller that needs a fixed one resizes first, as
    // cEdSystem::Write does.
    stream.WriteU32((uint32_t)list.size());
    for (std::string& text : list) WriteDataString(text, stream);
}
