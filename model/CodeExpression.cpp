// The code command's evaluator: parentheses and rand calls are resolved in one forward pass that
// writes each group's value in its place, then the flat text is cut into tokens at spaces and its
// operators are combined level by level, each level from the left.
#include "model/CodeExpression.h"
#include "core/SjisText.h"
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

struct cToken {
    enum Kind { NUMBER, VARIABLE, STATUS, SYSTEM, OPERATOR } kind = NUMBER;
    int  value = 0;                         // an operator's reads 0 where it stands as an operand
    int  op = 0;                            // OPERATOR: CodeOperator
    char scope = 0;                         // VARIABLE: 'C' or 'S'
    int  index = 0;                         // VARIABLE: number; STATUS: CodeStatus; SYSTEM: CodeSystem
    int  object = CODE_MY;                  // STATUS
    int  variable = 0;                      // STATUS: 1 .. 8 for the variables' row
    int  minimum = 0, maximum = 0;          // what an assignment may store

    bool HasStorage() const { return kind == VARIABLE || kind == STATUS || kind == SYSTEM; }
};

// The leading decimal digits with an optional sign, held within 32 bits; none read 0.
int LeadingNumber(const char* p)
{
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        if (value <= INT_MAX) value = value * 10 + (*p - '0');
    if (negative) value = -value;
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

class cEvaluator {
public:
    cEvaluator(const std::string& text, cCodeHost& host, cCodeResult& result)
        : m_strText(text), m_Host(host), m_Result(result), m_vMatch(text.size(), std::string::npos)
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

    bool Parens(size_t begin, size_t end, int& value);

private:
    bool Fail(const std::string& message)
    {
        m_Result.bOk = false;
        m_Result.strError = message;
        return false;
    }
    bool Nested(size_t begin, size_t end, int& value);
    bool CallRand(size_t open, size_t close, int& value);
    bool Flat(const std::string& text, int& value);
    bool Complete(const std::string& name, int object, std::vector<cToken>& tokens);
    bool Combine(const std::string& text, int op, cToken* lpLeft, const cToken* lpRight, int& value);
    void Store(const cToken& token, int value);

    const std::string& m_strText;
    cCodeHost&         m_Host;
    cCodeResult&       m_Result;
    std::vector<size_t> m_vMatch;           // the ")" of each "(", npos when none
    int                m_nDepth = 0;
};

bool cEvaluator::Nested(size_t begin, size_t end, int& value)
{
    if (++m_nDepth > CODE_MAX_NESTING) return Fail("\")\"が見つかりません！");
    bool ok = Parens(begin, end, value);
    --m_nDepth;
    return ok;
}

// Scans the text for groups and calls, writing each one's value in its place, then evaluates the
// flat text. A name before "(" that is no function leaves the parentheses where they are.
bool cEvaluator::Parens(size_t begin, size_t end, int& value)
{
    std::string flat, name;
    size_t tokenStart = 0;                  // in flat: where the token being collected starts
    for (size_t p = begin; p < end; ++p) {
        char c = m_strText[p];
        if (c == ' ') {
            flat += c;
            tokenStart = flat.size();
            name.clear();
            continue;
        }
        if (c != '(') {
            flat += c;
            name += c;
            continue;
        }
        size_t close = m_vMatch[p];
        if (close == std::string::npos || close >= end) return Fail("\")\"が見つかりません！");
        int v;
        if (flat.size() == tokenStart) {
            if (!Nested(p + 1, close, v)) return false;
        } else if (name == "rand") {
            if (!CallRand(p, close, v)) return false;
            flat.resize(tokenStart);
            name.clear();
        } else {
            flat += c;
            continue;
        }
        std::string digits = std::to_string(v);
        flat += digits;
        name += digits;
        p = close;
    }
    return Flat(flat, value);
}

// rand(a, b): its arguments split at the commas outside inner parentheses; empty ones are
// skipped, and exactly two values must remain.
bool cEvaluator::CallRand(size_t open, size_t close, int& value)
{
    std::vector<int> args;
    size_t start = open + 1;
    int depth = 0;
    for (size_t p = open + 1; p <= close; ++p) {
        char c = m_strText[p];
        if (c == '(') ++depth;
        else if (c == ')' && p != close) --depth;
        if ((c == ',' && depth == 0) || p == close) {
            if (p > start) {
                int v;
                if (!Nested(start, p, v)) return false;
                args.push_back(v);
            }
            start = p + 1;
        }
    }
    if (args.size() != 2) return Fail("関数 rand の引数が不正です！");
    value = m_Host.Random(args[0] < args[1] ? args[0] : args[1], args[0] < args[1] ? args[1] : args[0]);
    return true;
}

// A collected token: an operator, a variable, a status of the object's character, a system value
// or else a number.
bool cEvaluator::Complete(const std::string& name, int object, std::vector<cToken>& tokens)
{
    cToken token;
    for (int i = 0; i < OPERATOR_COUNT; ++i) {
        if (name != OPERATOR_NAMES[i]) continue;
        token.kind = cToken::OPERATOR;
        token.op = i;
        tokens.push_back(token);
        return true;
    }
    if (name[0] == 'C' || name[0] == 'S') {
        token.kind = cToken::VARIABLE;
        token.scope = name[0];
        token.index = LeadingNumber(name.c_str() + 1);
        token.value = m_Host.Variable(token.scope, token.index);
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
        if (!m_Host.Status(object, status, variable, token.value)) return Fail("");
        if (token.maximum == OWNER_MAXIMUM) {
            int maximum = 0;
            m_Host.Status(object, status == CODE_HP ? CODE_MAX_HP : CODE_MAX_SP, 0, maximum);
            token.maximum = maximum > 0 ? maximum : 0;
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
        token.value = m_Host.System(i);
        tokens.push_back(token);
        return true;
    }
    token.value = LeadingNumber(name.c_str());
    tokens.push_back(token);
    return true;
}

bool cEvaluator::Flat(const std::string& text, int& value)
{
    std::vector<cToken> tokens;
    std::string name;
    int object = CODE_MY;
    bool completedSinceObject = false;      // since the start or the last object name
    for (size_t i = 0; i <= text.size(); ++i) {
        char c = i < text.size() ? text[i] : ' ';
        if (c == '.') {
            int found = -1;
            for (int k = 0; k < 4; ++k)
                if (name == OBJECT_NAMES[k]) found = k;
            if (found < 0 && !completedSinceObject)
                return Fail("オブジェクト \"" + Echo(name) + ".\" が認識できません！");
            object = found < 0 ? CODE_MY : found;
            completedSinceObject = false;
            name.clear();
        } else if (c == ' ') {
            if (name.empty()) continue;
            if (!Complete(name, object, tokens)) return false;
            completedSinceObject = true;
            object = CODE_MY;
            name.clear();
        } else {
            name += c;
        }
    }
    // Without operators the value is the last token's.
    value = tokens.empty() ? 0 : tokens.back().value;
    for (int level = 0; level < OPERATOR_LEVELS; ++level) {
        std::vector<cToken> combined;
        combined.reserve(tokens.size());
        for (size_t i = 0; i < tokens.size(); ++i) {
            const cToken& token = tokens[i];
            if (token.kind != cToken::OPERATOR || OPERATOR_LEVEL[token.op] != level) {
                combined.push_back(token);
                continue;
            }
            cToken* lpLeft = combined.empty() ? nullptr : &combined.back();
            const cToken* lpRight = i + 1 < tokens.size() ? &tokens[i + 1] : nullptr;
            if (!Combine(text, token.op, lpLeft, lpRight, value)) return false;
            cToken result;
            result.value = value;
            if (lpLeft) *lpLeft = result;
            else combined.push_back(result);
            if (lpRight) ++i;
        }
        tokens.swap(combined);
    }
    return true;
}

// One operator with its neighbours; a missing neighbour reads 0, an operator standing as a
// neighbour too. Arithmetic wraps at 32 bits; INT_MIN / -1 is INT_MIN and its remainder 0.
bool cEvaluator::Combine(const std::string& text, int op, cToken* lpLeft, const cToken* lpRight, int& value)
{
    long long a = lpLeft ? lpLeft->value : 0;
    long long b = lpRight ? lpRight->value : 0;
    switch (op) {
    case OP_ADD:      value = Wrap(a + b); return true;
    case OP_SUBTRACT: value = Wrap(a - b); return true;
    case OP_MULTIPLY: value = Wrap(a * b); return true;
    case OP_DIVIDE:
    case OP_REMAINDER:
        if (b == 0) return Fail("0除算が行われました！(" + Echo(text) + ")");
        value = Wrap(op == OP_DIVIDE ? a / b : a % b);
        return true;
    default:
        // An assignment stores into a variable, a status or a system value; any other left side
        // has nowhere to store, and the right value is the result.
        if (!lpLeft || !lpLeft->HasStorage()) {
            value = (int)b;
            return true;
        }
        value = Clamp((int)b, lpLeft->minimum, lpLeft->maximum);
        Store(*lpLeft, value);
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
} // namespace

cCodeResult EvalCode(const std::string& text, cCodeHost& host)
{
    cCodeResult result;
    // The text ends at its first NUL, as the stored string's reader sees it.
    std::string code(text.c_str());
    cEvaluator evaluator(code, host, result);
    int value = 0;
    if (evaluator.Parens(0, code.size(), value)) result.nValue = value;
    return result;
}
