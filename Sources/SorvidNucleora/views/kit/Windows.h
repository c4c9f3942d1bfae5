#pragma once
// Windows: the one place that opens each secondary window, always the same way, from every caller. Views
// of any subject reach the launchers through this interface; the shell implements it (it alone knows every
// window's content) and installs its implementation at start-up. Launchers are added with their windows.

namespace sorvid {
class DNAFileAnalyzer;
struct DNAFileSummary;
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
    /// The comparison of 2 to 12 people, with the data folder's files as they are when it opens.
    virtual void multiComparison(DNAFileAnalyzer& analyzer) = 0;
    /// The split of a child into its parents' sides, with the data folder's files as they are when it opens.
    virtual void phasing(DNAFileAnalyzer& analyzer) = 0;
    /// The chromosome painter for the people of the analyzer's data folder at this moment.
    virtual void chromosomeMap(DNAFileAnalyzer& analyzer) = 0;
    /// The search window over every file of the analyzer's data folder.
    virtual void search(DNAFileAnalyzer& analyzer) = 0;
    /// The privacy window: the application's own data on this computer and its deletion.
    virtual void privacy(DNAFileAnalyzer& analyzer) = 0;
    /// The update window of the update controller; closing it withdraws its request and ends a preparation.
    virtual void updates() = 0;
    /// The persons window: profiles, tested family lines, the family tree and its check.
    virtual void persons(DNAFileAnalyzer& analyzer) = 0;
    /// The conversion of one chip file for upload to another service; one window per file.
    virtual void uploadExport(const DNAFileSummary& file) = 0;
};

} // namespace sorvid::kit
