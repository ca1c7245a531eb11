// The code command: a line of the expression language (model/CodeExpression) run on the
// character, against the running stage: its variables, the statuses of the character, its
// target and the player, and the system values. Errors are shown in the error box.
#include "game/play/CommandKinds.h"
#include "game/play/ValueSource.h"
#include "model/CodeExpression.h"
#include "core/Report.h"
#include <algorithm>

static_assert((int)CODE_SCORE == (int)STATUS_SCORE && (int)CODE_STATUS_ROWS == (int)CHARA_STATUS_ROWS,
              "the code language names the character statuses in their order");
static_assert((int)CODE_LIVES == (int)SYS_STATUS_LIVES, "and the system values");

namespace {

class cStageCodeHost final : public cCodeHost {
public:
    explicit cStageCodeHost(cChara& chara) : m_Chara(chara), m_Stage(CurrentStage()) {}

    int Variable(char scope, int index) override { return Slot(scope, index); }
    void SetVariable(char scope, int index, int value) override { Slot(scope, index) = value; }

    bool Status(int object, int status, int variable, int& value) override
    {
        cChara* lpWho = Who(object);
        if (!lpWho) return false;
        value = ReadCharaStatus(*lpWho, status, variable);
        return true;
    }

    void SetStatus(int object, int status, int variable, int value) override
    {
        cChara& who = *Who(object);
        StoreCharaStatus(who, status, variable, value);
        switch (status) {
        case STATUS_HP:
            if (&who != &m_Chara && who.m_nHP <= 0) m_Stage.m_bCommandDeath = 1;
            break;
        case STATUS_MAX_HP: who.m_nHP = std::max(1, std::min(who.m_nHP, value)); break;
        case STATUS_MAX_SP: who.m_nSP = std::max(1, std::min(who.m_nSP, value)); break;
        default: break;
        }
    }

    int System(int value) override { return ReadSystemStatus(value); }
    void SetSystem(int value, int newValue) override { StoreSystemStatus(value, newValue); }
    int Random(int low, int high) override { return RandomBetween(low, high); }

private:
    // A variable the game does not have (a text the editor's check did not see) is element 0,
    // told in the report log. Variable 0 is none of the author's: no name, condition or message
    // reaches it, and the check refuses it as it refuses those beyond the last.
    int32_t& Slot(char scope, int index)
    {
        cVector<int32_t>& variables = scope == 'C' ? g_PlayData.m_vVariables : m_Stage.m_vStageVariables;
        if (index < 1 || index >= variables.Count()) {
            WriteReport("コードの実行 : 変数 %c%d はありません（%c1～%d）。%c0 を使います", scope, index, scope,
                        variables.Count() - 1, scope);
            index = 0;
        }
        return variables.At(index);
    }
    cChara* Who(int object)
    {
        switch (object) {
        case CODE_TARGET: return m_Chara.m_lpTarget;
        case CODE_PLAYER: return &m_Stage.Player();
        default:          return &m_Chara;
        }
    }

    cChara&     m_Chara;
    cStagePlay& m_Stage;
};
} // namespace

cCodeResult RunCode(cChara& chara, const std::string& text)
{
    int hp = chara.m_nHP, sp = chara.m_nSP;
    cStageCodeHost host(chara);
    cCodeResult result = EvalCode(text, host);
    if (result.bOk) chara.AnimateGauges(chara.m_nHP - hp, chara.m_nSP - sp);
    else if (!result.strError.empty()) ErrorBox(result.strError.c_str());
    return result;
}

void CmdCode(cChara& chara, const cEdCommand& def, int)
{
    RunCode(chara, def.m_strText);
}
