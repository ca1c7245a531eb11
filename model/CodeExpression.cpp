// The code command's evaluator: parentheses and rand calls are resolved in one forward pass that
// writes each group's value in its place, then the flat text is cut into tokens at spaces and its
// operators are combined level by level, each level from the left.
#include "model/CodeExpression.h"
#include "model/EdValInfo.h"
#include "core/SjisText.h"
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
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

// A value and whether it is known: in a check, what variables and statuses hold is not.
struct cValue {
    int  n = 0;
    bool known = true;
};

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
    size_t at = 0;                          // where the token starts in the text

    bool HasStorage() const { return kind == VARIABLE || kind == STATUS || kind == SYSTEM; }
};

// A flat text (groups and calls replaced by their values) with, for each byte, where it stands in
// the text and whether it is a value put in (and whether that value is known).
struct cFlatText {
    enum Mark : char { WRITTEN, PUT_IN, PUT_IN_UNKNOWN };
    std::string         text;
    std::vector<size_t> at;
    std::vector<char>   mark;

    void Add(char c, size_t from, char m = WRITTEN)
    {
        text += c;
        at.push_back(from);
        mark.push_back(m);
    }
    void Resize(size_t n)
    {
        text.resize(n);
        at.resize(n);
        mark.resize(n);
    }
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

std::string Echo(const std::string& text)
{
    std::string echo = text;
    if (echo.size() > ECHO_BYTES) {
        CutText(echo, ECHO_BYTES);
        echo += "...";
    }
    return echo;
}

// Reads zeros and keeps nothing: a check's values are marked unknown instead.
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

private:
    bool Fail(const std::string& message)
    {
        m_Result.bOk = false;
        m_Result.strError = message;
        return false;
    }
    // What the game reads in a way no author means: the check refuses it, the game reads on.
    bool Doubt(const std::string& message) { return m_bCheck ? Fail(message) : true; }
    // "N文字目" of a byte position: a double-byte pair is one character.
    std::string Where(size_t at) const
    {
        return std::to_string(CountChars(m_strText.substr(0, at).c_str()) + 1) + "文字目の";
    }
    bool Nested(size_t begin, size_t end, cValue& value);
    bool CallRand(size_t open, size_t close, cValue& value);
    bool Flat(const cFlatText& flat, cValue& value);
    bool Complete(const cFlatText& flat, size_t start, size_t end, int object, std::vector<cToken>& tokens);
    bool CheckNeighbours(const std::vector<cToken>& tokens);
    bool Combine(const std::string& text, const cToken& op, cToken* lpLeft, const cToken& right, cValue& value);
    void Store(const cToken& token, int value);

    const std::string& m_strText;
    cCodeHost&         m_Host;
    cCodeResult&       m_Result;
    bool               m_bCheck;
    std::vector<size_t> m_vMatch;           // the ")" of each "(", npos when none
    int                m_nDepth = 0;
};

bool cEvaluator::Nested(size_t begin, size_t end, cValue& value)
{
    if (++m_nDepth > CODE_MAX_NESTING) return Fail("\")\"が見つかりません！");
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
        if (close == std::string::npos || close >= end) return Fail("\")\"が見つかりません！");
        cValue v;
        size_t from = p;
        if (flat.text.size() == tokenStart) {
            if (!Nested(p + 1, close, v)) return false;
        } else if (name == "rand") {
            if (!CallRand(p, close, v)) return false;
            from = flat.at[tokenStart];
            flat.Resize(tokenStart);
            name.clear();
        } else {
            flat.Add(c, p);
            continue;
        }
        std::string digits = std::to_string(v.n);
        for (char d : digits) flat.Add(d, from, v.known ? cFlatText::PUT_IN : cFlatText::PUT_IN_UNKNOWN);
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
                if (!Nested(start, p, v)) return false;
                args.push_back(v);
            }
            start = p + 1;
        }
    }
    if (args.size() != 2) return Fail("関数 rand の引数が不正です！");
    int low = std::min(args[0].n, args[1].n), high = std::max(args[0].n, args[1].n);
    value.n = m_Host.Random(low, high);
    value.known = !m_bCheck || (args[0].known && args[1].known && low == high);
    return true;
}

// A collected token, flat[start, end): an operator, a variable, a status of the object's
// character, a system value or else a number.
bool cEvaluator::Complete(const cFlatText& flat, size_t start, size_t end, int object, std::vector<cToken>& tokens)
{
    std::string name = flat.text.substr(start, end - start);
    cToken token;
    token.at = flat.at[start];
    token.value.known = !m_bCheck;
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
        } else if (token.index < 0 || token.index >= (name[0] == 'C' ? COMMON_VARIABLE_COUNT : STAGE_VARIABLE_COUNT)) {
            if (!Doubt(Where(token.at) + "変数 \"" + Echo(name) + "\" はありません！（C0～255、S0～254）"))
                return false;
        }
        token.value.n = m_Host.Variable(token.scope, token.index);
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
        if (object == CODE_SYSTEM) return Fail("オブジェクト \"sys.\" が認識できません！");
        token.kind = cToken::STATUS;
        token.index = status;
        token.object = object;
        token.variable = variable;
        token.minimum = STATUS_RANGES[status].nMin;
        token.maximum = STATUS_RANGES[status].nMax;
        if (!m_Host.Status(object, status, variable, token.value.n)) return Fail("");
        if (token.maximum == OWNER_MAXIMUM) {
            int maximum = 0;
            m_Host.Status(object, status == CODE_HP ? CODE_MAX_HP : CODE_MAX_SP, 0, maximum);
            token.maximum = maximum > 0 ? maximum : 0;
            token.maximumKnown = !m_bCheck;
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
        token.value.n = m_Host.System(i);
        tokens.push_back(token);
        return true;
    }
    bool whole = false, fits = true;
    token.value.n = LeadingNumber(name.c_str(), &whole, &fits);
    // A value put in for a group or a call is known as its value is; written digits always are.
    bool putIn = true;
    for (size_t i = start; i < end; ++i) putIn = putIn && flat.mark[i] != cFlatText::WRITTEN;
    token.value.known = !putIn || flat.mark[start] == cFlatText::PUT_IN;
    if (!whole || (!putIn && flat.mark[start] != cFlatText::WRITTEN)) {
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

bool cEvaluator::Flat(const cFlatText& flat, cValue& value)
{
    const std::string& text = flat.text;
    std::vector<cToken> tokens;
    size_t start = 0;                       // where the name being collected starts
    int object = CODE_MY;
    bool completedSinceObject = false;      // since the start or the last object name
    for (size_t i = 0; i <= text.size(); ++i) {
        char c = i < text.size() ? text[i] : ' ';
        if (c == '.') {
            std::string name = text.substr(start, i - start);
            int found = -1;
            for (int k = 0; k < 4; ++k)
                if (name == OBJECT_NAMES[k]) found = k;
            std::string unknown = "オブジェクト \"" + Echo(name) + ".\" が認識できません！";
            if (found < 0 && !(completedSinceObject ? Doubt(unknown) : Fail(unknown))) return false;
            object = found < 0 ? CODE_MY : found;
            completedSinceObject = false;
            start = i + 1;
        } else if (c == ' ') {
            if (i > start) {
                if (!Complete(flat, start, i, object, tokens)) return false;
                completedSinceObject = true;
                object = CODE_MY;
            }
            start = i + 1;
        }
    }
    if (!CheckNeighbours(tokens)) return false;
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
            cToken* lpLeft = &combined.back();
            if (!Combine(text, token, lpLeft, tokens[i + 1], value)) return false;
            cToken result;
            result.value = value;
            result.at = lpLeft->at;
            *lpLeft = result;
            ++i;
        }
        tokens.swap(combined);
    }
    return true;
}

// One operator with its neighbours. Arithmetic wraps at 32 bits; INT_MIN / -1 is INT_MIN and its
// remainder 0. A product with a known 0 is known whatever the other side holds.
bool cEvaluator::Combine(const std::string& text, const cToken& op, cToken* lpLeft, const cToken& right, cValue& value)
{
    long long a = lpLeft->value.n, b = right.value.n;
    bool known = lpLeft->value.known && right.value.known;
    switch (op.op) {
    case OP_ADD:      value = { Wrap(a + b), known }; return true;
    case OP_SUBTRACT: value = { Wrap(a - b), known }; return true;
    case OP_MULTIPLY:
        value = { Wrap(a * b), known || (lpLeft->value.known && a == 0) || (right.value.known && b == 0) };
        return true;
    case OP_DIVIDE:
    case OP_REMAINDER:
        if (!right.value.known) {
            value = { 0, false };
            return true;
        }
        if (b == 0) return Fail("0除算が行われました！(" + Echo(text) + ")");
        value = { Wrap(op.op == OP_DIVIDE ? a / b : a % b), known };
        return true;
    default:
        // An assignment stores into a variable, a status or a system value; any other left side
        // has nowhere to store, and the right value is the result.
        if (!lpLeft->HasStorage()) {
            if (!Doubt(Where(op.at) + "演算子 \"=\" の左に代入できる変数やステータスがありません！")) return false;
            value = right.value;
            return true;
        }
        value.n = Clamp((int)b, lpLeft->minimum, lpLeft->maximum);
        value.known = right.value.known && (lpLeft->maximumKnown || b <= lpLeft->minimum);
        Store(*lpLeft, value.n);
        return true;
    }
}

void cEvaluator::Store(const cToken& token, int value)
{
    switch (token.kind) {
    case cToken::VARIABLE: m_Host.SetVariable(token.scope, token.index, value); break;
    case cToken::STATUS:   m_Host.SetStatus(token.object, token.index, token.variable, value); break;
    default:               m_Host.SetSystem(token.index, value); break;
    }
}

cCodeResult Evaluate(const std::string& text, cCodeHost& host, bool check)
{
    cCodeResult result;
    // The text ends at its first NUL, as the stored string's reader sees it.
    std::string code(text.c_str());
    cEvaluator evaluator(code, host, result, check);
    cValue value;
    if (evaluator.Parens(0, code.size(), value)) {
        result.nValue = value.n;
        result.bKnown = value.known;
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
