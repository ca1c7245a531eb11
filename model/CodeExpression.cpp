// The code command's evaluator: parentheses and rand calls are resolved in one forward pass that
// writes each group's value in its place, then the flat text is cut into tokens at spaces and its
// operators are combined level by level, each level from the left. Every token of a flat text is
// read when the text is cut, before any of its assignments stores.
//
// The editor's check runs this same code on placeholder storage. What variables and statuses hold
// is not known there, so a value is a constant plus unknown terms with their factors, in the
// game's 32-bit wrapping arithmetic: C1 - C1 is 0, and 0 / C1 is 0 wherever the game goes on. The
// check also notes every read and store with the place in the text where the author has it done,
// to find what the game does in another order than the text is written in.
#include "model/CodeExpression.h"
#include "model/EdValInfo.h"
#include "core/SjisText.h"
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

namespace {

const char* const OPERATOR_NAMES[] = { "=", "+", "-", "*", "/", "%" };
enum CodeOperator { OP_ASSIGN, OP_ADD, OP_SUBTRACT, OP_MULTIPLY, OP_DIVIDE, OP_REMAINDER, OPERATOR_COUNT };
// Lower levels combine first.
const int OPERATOR_LEVEL[OPERATOR_COUNT] = { 2, 1, 1, 0, 0, 0 };
const int OPERATOR_LEVELS = 3;

const char* const OBJECT_NAMES[] = { "my", "tg", "pl", "sys" };

const int OWNER_MAXIMUM = INT_MIN;          // the range ends at the owner's maximum HP or SP
const int VALUE_LIMIT = 999999;

struct cRange {
    const char* lpName;
    int         nMin, nMax;
};
// Indexed by CodeStatus; the variables' row is named "v1" .. "v8".
const cRange STATUS_RANGES[CODE_STATUS_ROWS] = {
    { "v", -VALUE_LIMIT, VALUE_LIMIT }, { "hp", 0, OWNER_MAXIMUM }, { "sp", 0, OWNER_MAXIMUM },
    { "mhp", 1, VALUE_LIMIT }, { "msp", 1, VALUE_LIMIT }, { "cid", 0, 99 }, { "z", 0, 7 }, { "mark", 0, 119 },
    { "sight", 0, 40 }, { "power", -VALUE_LIMIT, VALUE_LIMIT }, { "imp", -20, 20 }, { "def", 0, VALUE_LIMIT },
    { "impd", 0, 20 }, { "stop", 0, 200 }, { "getsc", -VALUE_LIMIT, VALUE_LIMIT },
};
// Indexed by CodeSystem.
const cRange SYSTEM_RANGES[CODE_SYSTEM_ROWS] = {
    { "time", 0, 999 }, { "scrlx", -480, 480 }, { "scrly", -480, 480 }, { "score", 0, VALUE_LIMIT }, { "life", 0, 99 },
};

// Longest echo of the text in a message.
const size_t ECHO_BYTES = 200;

// A value: a constant plus terms that a check does not know (a read of a variable or status, a
// draw of rand, a result of unknowns that is not a sum), each with its factor, never 0; 32-bit
// wrapping arithmetic keeps sums and multiples exact. The game's values have no terms.
struct cValue {
    int                     n = 0;
    std::map<int, uint32_t> terms;

    bool Known() const { return terms.empty(); }
    bool operator==(const cValue& other) const { return n == other.n && terms == other.terms; }
};

// Where a token reads or an assignment stores: a variable (scope, number), a status of a
// character (status, variable row, object) or a system value. A status of two objects may be the
// same character (the player runs the command, a character is its own target), which the check
// does not know: it takes them apart, as it takes a divisor that may be 0.
struct cPlace {
    int kind = 0, a = 0, b = 0, object = -1;

    bool operator==(const cPlace& other) const
    {
        return kind == other.kind && a == other.a && b == other.b && object == other.object;
    }
};

// A read or a store, noted in the order the game does them, with where the author has it done:
// a read where its token stands, a store where the expression of its assignment ends.
struct cAccess {
    cPlace      place;
    bool        store = false;
    bool        used = true;                // false: a read whose value nothing takes
    size_t      authorAt = 0;
    size_t      at = 0;                     // where its token stands, for the message
    std::string what;                       // how the message names it
};

// A message's subject: a name in quotes is set apart by a space, as the other messages do.
std::string Subject(const cAccess& access)
{
    return access.what + (access.what.back() == '"' ? " " : "");
}

struct cToken {
    enum Kind { NUMBER, VARIABLE, STATUS, SYSTEM, OPERATOR } kind = NUMBER;
    cValue value;
    int    op = 0;                          // OPERATOR: CodeOperator
    char   scope = 0;                       // VARIABLE: 'C' or 'S'
    int    index = 0;                       // VARIABLE: number; STATUS: CodeStatus; SYSTEM: CodeSystem
    int    object = CODE_MY;                // STATUS
    int    variable = 0;                    // STATUS: 1 .. 8 for the variables' row
    int    minimum = 0, maximum = 0;        // what an assignment may store
    bool   maximumKnown = true;             // false: the owner's maximum, which a check does not know
    std::string name;                       // as the flat text has it
    size_t at = 0, end = 0;                 // where the token stands in the text (end: one past)
    size_t expressionEnd = 0;               // where the expression it belongs to ends
    bool   stores = false;                  // a value put in for a group or call that stored
    int    read = -1;                       // its read among the accesses, -1 none
    int    maximumRead = -1;                // HP and SP: the read of the owner's maximum

    bool HasStorage() const { return kind == VARIABLE || kind == STATUS || kind == SYSTEM; }
    cPlace Place() const
    {
        switch (kind) {
        case VARIABLE: return { VARIABLE, scope, index, -1 };
        case STATUS:   return { STATUS, index, variable, object };
        default:       return { SYSTEM, index, 0, -1 };
        }
    }
};

// A flat text (groups and calls replaced by their values) with, for each byte, where it stands in
// the text and which value put in it belongs to.
struct cFlatText {
    struct cPutIn {
        cValue value;
        size_t until;                       // one past the group's or call's ")"
        bool   stores;                      // the group or call stored something
    };
    std::string         text;
    std::vector<size_t> at;
    std::vector<int>    putIn;              // -1: written
    std::vector<cPutIn> values;

    void Add(char c, size_t from, int value = -1)
    {
        text += c;
        at.push_back(from);
        putIn.push_back(value);
    }
    void Resize(size_t n)
    {
        text.resize(n);
        at.resize(n);
        putIn.resize(n);
    }
    size_t Until(size_t i) const { return putIn[i] < 0 ? at[i] + 1 : values[putIn[i]].until; }
};

// The leading decimal digits with an optional sign, held within 32 bits; none read 0. Whether the
// whole word was such a number, and whether it fitted.
int LeadingNumber(const char* p, bool* lpWhole = nullptr, bool* lpFits = nullptr)
{
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    const char* digits = p;
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        if (value <= INT_MAX) value = value * 10 + (*p - '0');
    if (negative) value = -value;
    if (lpWhole) *lpWhole = p != digits && *p == 0;
    if (lpFits) *lpFits = value >= INT_MIN && value <= INT_MAX;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return (int)value;
}

int Wrap(long long value)
{
    return (int)(int32_t)(uint32_t)(uint64_t)value;
}

int Clamp(int value, int minimum, int maximum)
{
    return value < minimum ? minimum : value > maximum ? maximum : value;
}

cValue Constant(int n)
{
    cValue value;
    value.n = n;
    return value;
}

// a + b, or a - b.
cValue Sum(const cValue& a, const cValue& b, bool subtract)
{
    cValue sum = a;
    sum.n = Wrap(subtract ? (long long)a.n - b.n : (long long)a.n + b.n);
    for (const auto& term : b.terms) {
        uint32_t& factor = sum.terms[term.first];
        factor += subtract ? 0u - term.second : term.second;
        if (factor == 0) sum.terms.erase(term.first);
    }
    return sum;
}

cValue Multiple(const cValue& value, int k)
{
    cValue multiple;
    multiple.n = Wrap((long long)value.n * k);
    for (const auto& term : value.terms)
        if (uint32_t factor = term.second * (uint32_t)k) multiple.terms[term.first] = factor;
    return multiple;
}

std::string Key(const cValue& value)
{
    std::string key = std::to_string(value.n);
    for (const auto& term : value.terms) key += " " + std::to_string(term.first) + "*" + std::to_string(term.second);
    return key;
}

std::string Echo(const std::string& text)
{
    std::string echo = text;
    if (echo.size() > ECHO_BYTES) {
        CutText(echo, ECHO_BYTES);
        echo += "...";
    }
    return echo;
}

// Reads zeros and keeps nothing: a check's values are unknown terms instead.
class cPlaceholderHost final : public cCodeHost {
public:
    int  Variable(char, int) override                  { return 0; }
    void SetVariable(char, int, int) override          {}
    bool Status(int, int, int, int& value) override    { value = 0; return true; }
    void SetStatus(int, int, int, int) override        {}
    int  System(int) override                          { return 0; }
    void SetSystem(int, int) override                  {}
    int  Random(int low, int) override                 { return low; }
};

class cEvaluator {
public:
    cEvaluator(const std::string& text, cCodeHost& host, cCodeResult& result, bool check)
        : m_strText(text), m_Host(host), m_Result(result), m_bCheck(check),
          m_vMatch(text.size(), std::string::npos)
    {
        std::vector<size_t> open;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '(') open.push_back(i);
            else if (text[i] == ')' && !open.empty()) {
                m_vMatch[open.back()] = i;
                open.pop_back();
            }
        }
    }

    bool Parens(size_t begin, size_t end, cValue& value);
    bool CheckOrder();

private:
    bool Fail(const std::string& message)
    {
        m_Result.bOk = false;
        m_Result.strError = message;
        return false;
    }
    // What the game reads in a way no author means: the check refuses it, the game reads on.
    bool Doubt(const std::string& message) { return m_bCheck ? Fail(message) : true; }
    // "N文字目の" of a byte position: a double-byte pair is one character.
    std::string Where(size_t at) const
    {
        return std::to_string(CountChars(m_strText.substr(0, at).c_str()) + 1) + "文字目の";
    }
    std::string Written(const cToken& token) const
    {
        return "\"" + Echo(m_strText.substr(token.at, token.end - token.at)) + "\"";
    }
    // The same key gives the same unknown.
    cValue Unknown(const std::string& key)
    {
        cValue value;
        value.terms[m_Unknowns.emplace(key, (int)m_Unknowns.size()).first->second] = 1;
        return value;
    }
    cValue Fresh() { return Unknown("fresh " + std::to_string(m_Unknowns.size())); }
    cValue Read(const cPlace& place, int value);
    int    Note(const cPlace& place, bool store, size_t authorAt, size_t at, const std::string& what);
    bool Nested(size_t open, size_t begin, size_t end, cValue& value);
    bool CallRand(size_t open, size_t close, cValue& value);
    bool Flat(const cFlatText& flat, cValue& value);
    bool Complete(const cFlatText& flat, size_t start, size_t end, int object, size_t objectAt,
                  std::vector<cToken>& tokens);
    bool CheckNeighbours(const std::vector<cToken>& tokens);
    bool SplitExpressions(std::vector<cToken>& tokens);
    bool Combine(const std::string& text, const cToken& op, cToken& left, const cToken& right, cValue& value);
    cValue Assigned(const cToken& left, const cValue& right);
    void Store(const cToken& left, int value, size_t authorAt);

    const std::string& m_strText;
    cCodeHost&         m_Host;
    cCodeResult&       m_Result;
    bool               m_bCheck;
    std::vector<size_t> m_vMatch;           // the ")" of each "(", npos when none
    int                m_nDepth = 0;
    std::map<std::string, int> m_Unknowns;
    std::vector<cAccess> m_vAccesses;
    int                m_nStores = 0;
};

// A read of a place: the host's value in the game; in a check an unknown, the same for every read
// of the place between two stores.
cValue cEvaluator::Read(const cPlace& place, int value)
{
    if (!m_bCheck) return Constant(value);
    return Unknown("read " + std::to_string(place.kind) + " " + std::to_string(place.a) + " " + std::to_string(place.b) +
                   " " + std::to_string(place.object) + " after " + std::to_string(m_nStores));
}

int cEvaluator::Note(const cPlace& place, bool store, size_t authorAt, size_t at, const std::string& what)
{
    cAccess access;
    access.place = place;
    access.store = store;
    access.authorAt = authorAt;
    access.at = at;
    access.what = what;
    m_vAccesses.push_back(access);
    if (store) ++m_nStores;
    return (int)m_vAccesses.size() - 1;
}

bool cEvaluator::Nested(size_t open, size_t begin, size_t end, cValue& value)
{
    if (m_nDepth >= CODE_MAX_NESTING)
        return Fail(Where(open) + "\"(\" の入れ子が深すぎます！（" + std::to_string(CODE_MAX_NESTING) + "重まで）");
    ++m_nDepth;
    bool ok = Parens(begin, end, value);
    --m_nDepth;
    return ok;
}

// Scans the text for groups and calls, writing each one's value in its place, then evaluates the
// flat text. A name before "(" that is no function leaves the parentheses where they are.
bool cEvaluator::Parens(size_t begin, size_t end, cValue& value)
{
    cFlatText flat;
    std::string name;
    size_t tokenStart = 0;                  // in flat: where the token being collected starts
    for (size_t p = begin; p < end; ++p) {
        char c = m_strText[p];
        if (c == ' ') {
            flat.Add(c, p);
            tokenStart = flat.text.size();
            name.clear();
            continue;
        }
        if (c != '(') {
            flat.Add(c, p);
            name += c;
            continue;
        }
        size_t close = m_vMatch[p];
        if (close == std::string::npos || close >= end) return Fail(Where(p) + "\"(\" に対応する\")\"が見つかりません！");
        cValue v;
        size_t from = p;
        int stores = m_nStores;
        if (flat.text.size() == tokenStart) {
            if (!Nested(p, p + 1, close, v)) return false;
        } else if (name == "rand") {
            if (!CallRand(p, close, v)) return false;
            from = flat.at[tokenStart];
            flat.Resize(tokenStart);
            name.clear();
        } else {
            flat.Add(c, p);
            continue;
        }
        flat.values.push_back({ v, close + 1, m_nStores > stores });
        std::string digits = std::to_string(v.n);
        for (char d : digits) flat.Add(d, from, (int)flat.values.size() - 1);
        name += digits;
        p = close;
    }
    return Flat(flat, value);
}

// rand(a, b): its arguments split at the commas outside inner parentheses; empty ones are
// skipped, and exactly two values must remain. A check knows the draw only when a and b are
// known and equal.
bool cEvaluator::CallRand(size_t open, size_t close, cValue& value)
{
    std::vector<cValue> args;
    size_t start = open + 1;
    int depth = 0;
    for (size_t p = open + 1; p <= close; ++p) {
        char c = m_strText[p];
        if (c == '(') ++depth;
        else if (c == ')' && p != close) --depth;
        if ((c == ',' && depth == 0) || p == close) {
            if (p > start) {
                cValue v;
                if (!Nested(open, start, p, v)) return false;
                args.push_back(v);
            }
            start = p + 1;
        }
    }
    if (args.size() != 2) return Fail("関数 rand の引数が不正です！");
    int low = std::min(args[0].n, args[1].n), high = std::max(args[0].n, args[1].n);
    value = Constant(m_Host.Random(low, high));
    if (m_bCheck && !(args[0].Known() && args[1].Known() && low == high)) value = Fresh();
    return true;
}

// A collected token, flat[start, end): an operator, a variable, a status of the object's
// character (its name written at objectAt), a system value or else a number.
bool cEvaluator::Complete(const cFlatText& flat, size_t start, size_t end, int object, size_t objectAt,
                          std::vector<cToken>& tokens)
{
    cToken token;
    token.name = flat.text.substr(start, end - start);
    const std::string& name = token.name;
    token.at = flat.at[start];
    for (size_t i = start; i < end; ++i) token.end = std::max(token.end, flat.Until(i));
    for (int i = 0; i < OPERATOR_COUNT; ++i) {
        if (name != OPERATOR_NAMES[i]) continue;
        token.kind = cToken::OPERATOR;
        token.op = i;
        tokens.push_back(token);
        return true;
    }
    if (name[0] == 'C' || name[0] == 'S') {
        bool whole = false;
        token.kind = cToken::VARIABLE;
        token.scope = name[0];
        token.index = LeadingNumber(name.c_str() + 1, &whole);
        if (!whole) {
            if (!Doubt(Where(token.at) + "\"" + Echo(name) + "\" が認識できません！（語と語の間は空白で区切ります）"))
                return false;
        } else if (token.index < 1 || token.index >= (name[0] == 'C' ? COMMON_VARIABLE_COUNT : STAGE_VARIABLE_COUNT)) {
            // Variable 0 is no author's: no name, condition or message reaches it.
            if (!Doubt(Where(token.at) + "変数 \"" + Echo(name) + "\" はありません！（C1～" +
                       std::to_string(COMMON_VARIABLE_COUNT - 1) + "、S1～" + std::to_string(STAGE_VARIABLE_COUNT - 1) + "）"))
                return false;
        }
        token.value = Read(token.Place(), m_Host.Variable(token.scope, token.index));
        token.read = Note(token.Place(), false, token.at, token.at, "\"" + Echo(name) + "\"");
        token.minimum = -VALUE_LIMIT;
        token.maximum = VALUE_LIMIT;
        tokens.push_back(token);
        return true;
    }
    int status = -1, variable = 0;
    if (name.size() == 2 && name[0] == 'v' && name[1] >= '1' && name[1] <= '8') {
        status = CODE_VARIABLE;
        variable = name[1] - '0';
    }
    for (int i = CODE_HP; i < CODE_STATUS_ROWS && status < 0; ++i)
        if (name == STATUS_RANGES[i].lpName) status = i;
    if (status >= 0) {
        // A status names a character: after "sys." it names none.
        if (object == CODE_SYSTEM) return Fail(Where(objectAt) + "オブジェクト \"sys.\" が認識できません！");
        token.kind = cToken::STATUS;
        token.index = status;
        token.object = object;
        token.variable = variable;
        token.minimum = STATUS_RANGES[status].nMin;
        token.maximum = STATUS_RANGES[status].nMax;
        int value = 0;
        if (!m_Host.Status(object, status, variable, value)) return Fail("");
        token.value = Read(token.Place(), value);
        token.read = Note(token.Place(), false, token.at, token.at, "\"" + name + "\"");
        if (token.maximum == OWNER_MAXIMUM) {
            // Read with the token: an assignment to it takes this maximum.
            int maximumStatus = status == CODE_HP ? CODE_MAX_HP : CODE_MAX_SP;
            int maximum = 0;
            m_Host.Status(object, maximumStatus, 0, maximum);
            token.maximum = maximum > 0 ? maximum : 0;
            token.maximumKnown = !m_bCheck;
            token.maximumRead = Note({ cToken::STATUS, maximumStatus, 0, object }, false, token.at, token.at,
                                     "\"" + name + "\" の最大値");
            m_vAccesses[token.maximumRead].used = false;
        }
        tokens.push_back(token);
        return true;
    }
    for (int i = 0; i < CODE_SYSTEM_ROWS; ++i) {
        if (name != SYSTEM_RANGES[i].lpName) continue;
        token.kind = cToken::SYSTEM;
        token.index = i;
        token.minimum = SYSTEM_RANGES[i].nMin;
        token.maximum = SYSTEM_RANGES[i].nMax;
        token.value = Read(token.Place(), m_Host.System(i));
        token.read = Note(token.Place(), false, token.at, token.at, "\"" + name + "\"");
        tokens.push_back(token);
        return true;
    }
    bool whole = false, fits = true;
    token.value = Constant(LeadingNumber(name.c_str(), &whole, &fits));
    // A value put in for a group or a call is the token only when nothing is written beside it.
    int putIn = flat.putIn[start];
    bool beside = false;
    for (size_t i = start; i < end; ++i) beside = beside || flat.putIn[i] != putIn;
    if (putIn >= 0 && !beside) {
        token.value = flat.values[putIn].value;
        token.stores = flat.values[putIn].stores;
    }
    if (!whole || (putIn >= 0 && beside)) {
        if (!Doubt(Where(token.at) + "\"" + Echo(name) + "\" が認識できません！（語と語の間は空白で区切ります）"))
            return false;
    } else if (!fits && !Doubt(Where(token.at) + "数値 \"" + Echo(name) + "\" が大きすぎます！")) {
        return false;
    }
    tokens.push_back(token);
    return true;
}

// An operator stands between two values: one at either end or beside another operator is an
// error before anything is computed or stored.
bool cEvaluator::CheckNeighbours(const std::vector<cToken>& tokens)
{
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != cToken::OPERATOR) continue;
        const char* side = nullptr;
        if (i == 0 || tokens[i - 1].kind == cToken::OPERATOR) side = "左";
        else if (i + 1 == tokens.size() || tokens[i + 1].kind == cToken::OPERATOR) side = "右";
        if (side)
            return Fail(Where(tokens[i].at) + "演算子 \"" + OPERATOR_NAMES[tokens[i].op] + "\" の" + side +
                        "に値がありません！");
    }
    return true;
}

// Values side by side, with no operator between, are expressions apart: the game computes each,
// and keeps the value of none but the last computed. At the top of the text each expression must
// store something (an assignment of its own, or one in a group it holds); in a group or an
// argument, which stands for one value, there is one expression.
bool cEvaluator::SplitExpressions(std::vector<cToken>& tokens)
{
    std::vector<size_t> starts;
    for (size_t i = 0; i < tokens.size(); ++i)
        if (i == 0 || (tokens[i - 1].kind != cToken::OPERATOR && tokens[i].kind != cToken::OPERATOR))
            starts.push_back(i);
    starts.push_back(tokens.size());
    for (size_t k = 0; k + 1 < starts.size(); ++k) {
        size_t end = 0;
        bool stores = false;
        for (size_t i = starts[k]; i < starts[k + 1]; ++i) {
            end = std::max(end, tokens[i].end);
            stores = stores || tokens[i].stores || (tokens[i].kind == cToken::OPERATOR && tokens[i].op == OP_ASSIGN);
        }
        for (size_t i = starts[k]; i < starts[k + 1]; ++i) tokens[i].expressionEnd = end;
        if (starts.size() <= 2) continue;
        const cToken& first = tokens[starts[k]];
        if (m_nDepth > 0 && k > 0 &&
            !Doubt(Where(first.at) + Written(first) + " の前に演算子がありません！（( )の中は一つの式です）"))
            return false;
        if (m_nDepth == 0 && !stores &&
            !Doubt(Where(first.at) + Written(first) + " の値は使われません！（値と値の間には演算子が要ります）"))
            return false;
    }
    return true;
}

bool cEvaluator::Flat(const cFlatText& flat, cValue& value)
{
    const std::string& text = flat.text;
    std::vector<cToken> tokens;
    size_t start = 0;                       // where the name being collected starts
    int object = CODE_MY;
    size_t objectAt = 0;                    // where the object's name is written
    bool completedSinceObject = false;      // since the start or the last object name
    for (size_t i = 0; i <= text.size(); ++i) {
        char c = i < text.size() ? text[i] : ' ';
        if (c == '.') {
            std::string name = text.substr(start, i - start);
            int found = -1;
            for (int k = 0; k < 4; ++k)
                if (name == OBJECT_NAMES[k]) found = k;
            std::string unknown = Where(flat.at[start]) + "オブジェクト \"" + Echo(name) + ".\" が認識できません！";
            // Words run together ("score=sys.score") reach the "." as one name.
            if (name.find_first_of("=+-*/%") != std::string::npos) unknown += "（語と語の間は空白で区切ります）";
            if (found < 0 && !(completedSinceObject ? Doubt(unknown) : Fail(unknown))) return false;
            object = found < 0 ? CODE_MY : found;
            objectAt = flat.at[start];
            completedSinceObject = false;
            start = i + 1;
        } else if (c == ' ') {
            if (i > start) {
                if (!Complete(flat, start, i, object, objectAt, tokens)) return false;
                completedSinceObject = true;
                object = CODE_MY;
            }
            start = i + 1;
        }
    }
    if (!CheckNeighbours(tokens) || !SplitExpressions(tokens)) return false;
    // Without operators the value is the last token's.
    value = tokens.empty() ? cValue() : tokens.back().value;
    for (int level = 0; level < OPERATOR_LEVELS; ++level) {
        std::vector<cToken> combined;
        combined.reserve(tokens.size());
        for (size_t i = 0; i < tokens.size(); ++i) {
            const cToken& token = tokens[i];
            if (token.kind != cToken::OPERATOR || OPERATOR_LEVEL[token.op] != level) {
                combined.push_back(token);
                continue;
            }
            // Neighbours were checked: a value stands on either side.
            cToken& left = combined.back();
            if (!Combine(text, token, left, tokens[i + 1], value)) return false;
            cToken result;
            result.value = value;
            result.at = left.at;
            result.end = tokens[i + 1].end;
            result.expressionEnd = token.expressionEnd;
            left = result;
            ++i;
        }
        tokens.swap(combined);
    }
    return true;
}

// One operator with its neighbours. Arithmetic wraps at 32 bits; INT_MIN / -1 is INT_MIN and its
// remainder 0.
bool cEvaluator::Combine(const std::string& text, const cToken& op, cToken& left, const cToken& right, cValue& value)
{
    const cValue& a = left.value;
    const cValue& b = right.value;
    switch (op.op) {
    case OP_ADD:      value = Sum(a, b, false); return true;
    case OP_SUBTRACT: value = Sum(a, b, true); return true;
    case OP_MULTIPLY:
        if (a.Known()) value = Multiple(b, a.n);
        else if (b.Known()) value = Multiple(a, b.n);
        else value = Unknown("* " + std::min(Key(a), Key(b)) + "," + std::max(Key(a), Key(b)));
        return true;
    case OP_DIVIDE:
    case OP_REMAINDER: {
        bool divide = op.op == OP_DIVIDE;
        if (b.Known()) {
            if (b.n == 0) return Fail("0除算が行われました！(" + Echo(text) + ")");
            if (a.Known()) value = Constant(Wrap(divide ? (long long)a.n / b.n : (long long)a.n % b.n));
            else if (b.n == 1 || b.n == -1) value = divide ? Multiple(a, b.n) : Constant(0);
            else value = Unknown(OPERATOR_NAMES[op.op] + (" " + Key(a) + "," + Key(b)));
        } else if (a == b || (a.Known() && a.n == 0)) {
            // Wherever the game goes on the divisor is not 0: x / x is 1, 0 / x is 0, and the
            // remainders are 0.
            value = Constant(divide && a == b ? 1 : 0);
        } else {
            value = Unknown(OPERATOR_NAMES[op.op] + (" " + Key(a) + "," + Key(b)));
        }
        return true;
    }
    default:
        // An assignment stores into a variable, a status or a system value; any other left side
        // has nowhere to store, and the right value is the result.
        if (!left.HasStorage()) {
            if (!Doubt(Where(op.at) + "演算子 \"=\" の左に代入できる変数やステータスがありません！")) return false;
            value = b;
            return true;
        }
        // The left side's own value is not taken; HP and SP take their owner's maximum, read with
        // the token, when the assignment stores.
        m_vAccesses[left.read].used = false;
        if (left.maximumRead >= 0) {
            m_vAccesses[left.maximumRead].used = true;
            m_vAccesses[left.maximumRead].authorAt = op.expressionEnd;
        }
        value = Assigned(left, b);
        Store(left, Clamp(b.n, left.minimum, left.maximum), op.expressionEnd);
        return true;
    }
}

// The value an assignment stores: the right value within the left side's range.
cValue cEvaluator::Assigned(const cToken& left, const cValue& right)
{
    if (right.Known()) {
        int n = Clamp(right.n, left.minimum, left.maximum);
        return left.maximumKnown || right.n <= left.minimum ? Constant(n) : Fresh();
    }
    if (!left.maximumKnown) return Fresh();
    return Unknown("within " + std::to_string(left.minimum) + " " + std::to_string(left.maximum) + " " + Key(right));
}

// A maximum HP or SP stored also brings the HP or SP within it.
void cEvaluator::Store(const cToken& left, int value, size_t authorAt)
{
    std::string what = "\"" + Echo(left.name) + "\"";
    Note(left.Place(), true, authorAt, left.at, what);
    switch (left.kind) {
    case cToken::VARIABLE: m_Host.SetVariable(left.scope, left.index, value); break;
    case cToken::STATUS:
        if (left.index == CODE_MAX_HP || left.index == CODE_MAX_SP)
            Note({ cToken::STATUS, left.index == CODE_MAX_HP ? CODE_HP : CODE_SP, 0, left.object }, true, authorAt,
                 left.at, what);
        m_Host.SetStatus(left.object, left.index, left.variable, value);
        break;
    default: m_Host.SetSystem(left.index, value); break;
    }
}

// The game reads every token of a flat text before it stores anything of it, and works a group or
// a call out before the text around it: a read or a store of a place that the game does in the
// other order than the text has it, against another store of that place, is read against the
// author. The game reads on whatever the order; only a check looks.
bool cEvaluator::CheckOrder()
{
    if (!m_bCheck) return true;
    for (size_t j = 0; j < m_vAccesses.size(); ++j) {
        const cAccess& later = m_vAccesses[j];
        for (size_t i = 0; i < j && later.used; ++i) {
            const cAccess& earlier = m_vAccesses[i];
            if (!earlier.used || !(earlier.place == later.place) || !(earlier.store || later.store) ||
                later.authorAt >= earlier.authorAt)
                continue;
            if (!earlier.store)
                return Fail(Where(earlier.at) + Subject(earlier) + "は前の " + later.what +
                            " への代入より先に読まれます！（代入を ( ) で囲むと先に行われます）");
            if (!later.store)
                return Fail(Where(later.at) + Subject(later) + "は後の ( ) の中の " + earlier.what + " への代入の後で読まれます！");
            return Fail(Where(later.at) + later.what + " への代入は後の ( ) の中の " + earlier.what +
                        " への代入より後に行われます！");
        }
    }
    return true;
}

cCodeResult Evaluate(const std::string& text, cCodeHost& host, bool check)
{
    cCodeResult result;
    // The text ends at its first NUL, as the stored string's reader sees it.
    std::string code(text.c_str());
    cEvaluator evaluator(code, host, result, check);
    cValue value;
    if (evaluator.Parens(0, code.size(), value) && evaluator.CheckOrder()) {
        result.nValue = value.n;
        result.bKnown = value.Known();
    }
    return result;
}
} // namespace

cCodeResult EvalCode(const std::string& text, cCodeHost& host)
{
    return Evaluate(text, host, false);
}

cCodeResult CheckCodeText(const std::string& text)
{
    cPlaceholderHost host;
    return Evaluate(text, host, true);
}
