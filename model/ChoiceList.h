// ChoiceList: a fixed list of choice texts. A choice field stores the index into its list, in
// the editor's combo boxes and in the game alike, so the order of the texts is stored data.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

class ChoiceList {
public:
    ChoiceList(std::initializer_list<const char*> texts) : m_vTexts(texts.begin(), texts.end()) {}

    int Count() const                   { return (int)m_vTexts.size(); }
    bool IsValid(int index) const       { return index >= 0 && index < Count(); }
    // The text of a choice; an index outside the list has no text.
    const char* Text(int index) const   { return IsValid(index) ? m_vTexts[index].c_str() : ""; }
    const std::vector<std::string>& Texts() const { return m_vTexts; }

private:
    std::vector<std::string> m_vTexts;
};
