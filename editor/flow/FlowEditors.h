// What the flow editors give the entry sheets: the character sheet's flow page, and the item
// effects' palette and row texts.
#pragma once

void RegisterFlowEditors();
