// The expression language of the code command (コードの実行): integer arithmetic with assignment
// on variables, character statuses and system values, written as tokens separated by spaces,
// with parentheses and the one function rand. The game evaluates a text against a running stage;
// the editor checks texts with this same code on placeholder values, so the editor accepts exactly
// what the game evaluates without error; the check also refuses what the game would read in a way
// no author means (a word it cannot read, a value it drops, a variable read before the store the
// text has first).
//
// Tokens: numbers (leading digits with an optional sign; none reads 0), operators "=" "+" "-"
// "*" "/" "%", variables C<n> (common) and S<n> (stage), character statuses written after an
// object ("my." the running character, the default; "tg." its target; "pl." the player) and
// system values ("time", "scrlx", "scrly", "score", "life", after any object or none).
#pragma once
#include <string>

// The objects a status is written after.
enum CodeObject { CODE_MY, CODE_TARGET, CODE_PLAYER, CODE_SYSTEM };

// The character statuses in the order of their names "v1".."v8" (one row, the variable number
// apart), "hp", "sp", "mhp", "msp", "cid", "z", "mark", "sight", "power", "imp", "def", "impd",
// "stop", "getsc"; and the system values.
enum CodeStatus {
    CODE_VARIABLE, CODE_HP, CODE_SP, CODE_MAX_HP, CODE_MAX_SP, CODE_ID, CODE_Z, CODE_MARK, CODE_SIGHT,
    CODE_BODY_POWER, CODE_BODY_IMPACT, CODE_DEFENCE, CODE_IMPACT_RESIST, CODE_BRAKE, CODE_SCORE, CODE_STATUS_ROWS
};
enum CodeSystem { CODE_TIME, CODE_SCROLL_X, CODE_SCROLL_Y, CODE_PLAY_SCORE, CODE_LIVES, CODE_SYSTEM_ROWS };

// What a text is evaluated against. Values given to the setters are already within their range.
class cCodeHost {
public:
    virtual ~cCodeHost() = default;
    // scope 'C' common, 'S' stage; an index outside the variables is the host's to guard.
    virtual int  Variable(char scope, int index) = 0;
    virtual void SetVariable(char scope, int index, int value) = 0;
    // A status of the object's character (variable: 1..8 for the variable row). False when the
    // object names no character now (no target): the evaluation then stops without a message.
    virtual bool Status(int object, int status, int variable, int& value) = 0;
    virtual void SetStatus(int object, int status, int variable, int value) = 0;
    virtual int  System(int value) = 0;
    virtual void SetSystem(int value, int newValue) = 0;
    // rand(a, b): a number from low to high (low <= high), from the game's own generator.
    virtual int  Random(int low, int high) = 0;
};

struct cCodeResult {
    bool        bOk = true;
    int         nValue = 0;                 // the last value computed (0 for an empty text)
    bool        bKnown = true;              // the value holds whatever the variables and statuses hold
    std::string strError;                   // the message of a failed evaluation; empty: none shown
};

// Evaluates the text; what was stored before an error stays stored.
cCodeResult EvalCode(const std::string& text, cCodeHost& host);
// Checks the text without a stage: variables and statuses are values not known here, so only a
// divisor that is 0 whatever they hold fails (C1 - C1 and 0 / C1 are 0 by their algebra). Text
// the game would read in a way no author means fails too, with where it stands: tokens not cut by
// spaces (hp=1 reads as the number 0), variables the game does not have, assignments without a
// place to store, a value the game drops (v1 = 5 6 stores 5), a place read after the text stored
// it (S1 = 1 S2 = S1 + 1 reads the old S1, as every token is read before any store), and the other
// orders in which groups are worked out before the text around them.
cCodeResult CheckCodeText(const std::string& text);

// Nesting of parentheses and function calls deeper than this is refused, and says so.
const int CODE_MAX_NESTING = 256;
