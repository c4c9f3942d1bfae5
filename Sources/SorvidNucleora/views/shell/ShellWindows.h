#pragma once
// The shell's window launchers: each fixes its window's id, title key, size and content, and opens it
// through AppWindows, so every caller opens the same window the same way. The content's minimum is the
// window's minimum size.

#include "views/kit/Windows.h"

namespace sorvid {

class DNAFileAnalyzer;
class UpdateController;

class ShellWindows : public kit::Windows {
public:
    explicit ShellWindows(DNAFileAnalyzer& analyzer);
    ShellWindows(DNAFileAnalyzer& analyzer, UpdateController& updates);

    void about() override;
    void help() override;
    void settings(DNAFileAnalyzer& analyzer) override;
    void onboarding() override;
    void pileup(const PileupRequest& request) override;
    void referenceData() override;
    void updates() override;

private:
    DNAFileAnalyzer& m_analyzer;
    UpdateController& m_updates;
};

} // namespace sorvid
