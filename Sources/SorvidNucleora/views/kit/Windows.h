#pragma once
// Windows: the one place that opens each secondary window, always the same way, from every caller. Views
// of any subject reach the launchers through this interface; the shell implements it (it alone knows every
// window's content) and installs its implementation at start-up. Launchers are added with their windows.

namespace sorvid {
class DNAFileAnalyzer;
struct PileupRequest;
} // namespace sorvid

namespace sorvid::kit {

class Windows {
public:
    virtual ~Windows() = default;

    /// The launchers of the installed implementation; tests may install their own.
    static Windows& shared();
    static void install(Windows* implementation);

    virtual void about() = 0;
    virtual void help() = 0;
    virtual void settings(DNAFileAnalyzer& analyzer) = 0;
    virtual void onboarding() = 0;
    /// The reads of one BAM file at one position; one window per BAM path, chromosome and position.
    virtual void pileup(const PileupRequest& request) = 0;
    /// The medical window. Callers offer it only while the medical gate is open; the launcher checks the
    /// gate again and opens nothing when it is closed.
    virtual void medical(DNAFileAnalyzer& analyzer) = 0;
    /// The reference-data window, where every reference package is downloaded, imported and removed.
    virtual void referenceData() = 0;
    /// The chromosome painter for the people of the analyzer's data folder at this moment.
    virtual void chromosomeMap(DNAFileAnalyzer& analyzer) = 0;
    /// The search window over every file of the analyzer's data folder.
    virtual void search(DNAFileAnalyzer& analyzer) = 0;
};

} // namespace sorvid::kit
