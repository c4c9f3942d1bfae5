// The medical window in each of its states: a file chosen before any run, ClinVar missing, the ClinVar
// findings, the GWAS findings, the GWAS tab without the catalogue, at its smallest size, and the
// disclaimer, and the settings with the opt-in on. The findings come from a real run on an invented family member
// against an invented ClinVar extract and GWAS table, installed into the gallery's own support folder.

#include "Gallery.h"
#include "ReferencePackages.h"
#include "engine/interpretation/ClinVarStore.h"
#include "engine/interpretation/GWASCatalogStore.h"
#include "engine/interpretation/MedicalAccess.h"
#include "platform/settings/Settings.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "state/interpretation/MedicalModel.h"
#include "state/reference/ReferenceItems.h"
#include "views/interpretation/MedicalDisclaimerView.h"
#include "views/interpretation/MedicalView.h"
#include "views/kit/Layout.h"
#include "views/shell/SettingsView.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <string>

namespace sorvid::gallery {

namespace {

namespace fs = std::filesystem;

const fs::path& home()
{
    static const fs::path path = temporaryFolder("medical");
    return path;
}

struct Variant {
    const char* chromosome;
    int position;
    char ref, alt;
    const char* significance;
    const char* review;
    const char* gene;
    const char* condition;
    const char* call; // the person's genotype
};

// Invented records on real gene names; the calls are chosen to show every category and zygosity.
const Variant variants[] = {
    {"6", 26093141, 'G', 'A', "Pathogenic", "criteria_provided,_multiple_submitters,_no_conflicts", "HFE:3077",
     "Hereditary_hemochromatosis", "AG"},
    {"7", 117559590, 'A', 'G', "Pathogenic", "reviewed_by_expert_panel", "CFTR:1080", "Cystic_fibrosis", "AG"},
    {"12", 103234252, 'C', 'T', "Likely_pathogenic", "criteria_provided,_single_submitter", "PAH:5053",
     "Phenylketonuria", "CT"},
    {"19", 44908684, 'T', 'C', "risk_factor", "no_assertion_criteria_provided", "APOE:348",
     "Alzheimer_disease,_late_onset", "CC"},
    {"1", 11796321, 'G', 'A', "risk_factor", "criteria_provided,_single_submitter", "MTHFR:4524",
     "Homocysteinemia|Neural_tube_defects,_folate-sensitive", "AG"},
    {"10", 94781859, 'G', 'A', "drug_response", "reviewed_by_expert_panel", "CYP2C19:1557",
     "Clopidogrel_response_-_Poor_metabolism", "AG"},
    {"16", 31096368, 'C', 'T', "drug_response", "practice_guideline", "VKORC1:79001", "Warfarin_response", "TT"},
    {"22", 42128945, 'C', 'T', "drug_response", "criteria_provided,_single_submitter", "CYP2D6:1565",
     "Codeine_response", "CT"},
    {"3", 46414947, 'A', 'G', "protective", "no_assertion_criteria_provided", "CCR5:1234",
     "HIV_infection,_resistance_to", "AG"},
    {"2", 21001429, 'G', 'A', "protective", "criteria_provided,_single_submitter", "APOB:338", "Hypercholesterolemia",
     "AA"},
    {"17", 43057062, 'C', 'T', "Conflicting_classifications_of_pathogenicity",
     "criteria_provided,_conflicting_classifications", "BRCA1:672", "Hereditary_breast_ovarian_cancer_syndrome", "CT"},
    {"13", 32316527, 'A', 'C', "Uncertain_significance", "criteria_provided,_single_submitter", "BRCA2:675",
     "Hereditary_cancer-predisposing_syndrome", "AC"},
    {"11", 5227002, 'T', 'A', "Benign", "criteria_provided,_multiple_submitters,_no_conflicts", "HBB:3043",
     "Beta-thalassemia", "AT"},
    {"X", 154536002, 'C', 'T', "Pathogenic", "criteria_provided,_single_submitter", "G6PD:2539", "G6PD_deficiency",
     "TT"},
    {"15", 48408306, 'C', 'T', "Pathogenic", "criteria_provided,_single_submitter", "FBN1:2200", "Marfan_syndrome",
     "CC"},
};

const char* const traits[] = {"LDL cholesterol levels",
                              "Height",
                              "Type 2 diabetes",
                              "Coronary artery disease",
                              "Body mass index",
                              "Systolic blood pressure",
                              "Asthma",
                              "Migraine",
                              "Hair colour",
                              "Educational attainment",
                              "Serum urate levels",
                              "Lactose intolerance"};
const char* const genes[] = {"APOE",   "HMGA2",  "TCF7L2", "CDKN2B-AS1", "FTO",    "ATP2B1",
                             "ORMDL3", "PRDM16", "MC1R",   "LINC01104",  "SLC2A9", "MCM6"};

constexpr int gwasRows = 1200;

std::string clinVarVcf()
{
    std::string text = sample::clinVarHeader("GRCh37");
    std::uint32_t id = 17000;
    for (const Variant& v : variants) {
        sample::ClinVarRecord record;
        record.chromosome = v.chromosome;
        record.position = v.position;
        record.ref = v.ref;
        record.alt = v.alt;
        record.variation = id;
        record.rs = std::to_string(id * 37);
        record.significance = v.significance;
        record.review = v.review;
        record.geneinfo = v.gene;
        record.clndn = v.condition;
        text += sample::clinVarLine(record);
        ++id;
    }
    // The store refuses an extract of too few records as damaged; these fill it, where the person has no
    // call.
    for (std::size_t i = 0; i <= ClinVarStore::fewestMainRecords; ++i) {
        sample::ClinVarRecord fill;
        fill.chromosome = "21";
        fill.position = 30000000 + std::int64_t(i) * 50;
        fill.variation = std::uint32_t(900000 + i);
        fill.significance = "Pathogenic";
        fill.geneinfo = "FILL:1";
        fill.clndn = "not_specified";
        text += sample::clinVarLine(fill);
    }
    return text;
}

std::string gwasTable()
{
    std::string text = sample::gwasHeader + '\n';
    const char* const authors[] = {"Berger A", "Novak P", "Lindqvist M", "Okafor C", "Tanaka H", "Moreau S"};
    const char bases[] = "ACGT";
    for (int i = 0; i < gwasRows; ++i) {
        sample::GWASRow row;
        row.snps = "rs" + std::to_string(4000000 + i * 17);
        row.risk = row.snps + '-' + bases[i % 4];
        row.trait = traits[i % 12];
        row.genes = genes[i % 12];
        row.p = i == 5 ? "1E-400" : std::to_string(1 + i % 9) + "E-" + std::to_string(8 + i % 60);
        row.frequency = i % 7 == 0 ? "NR" : "0." + std::to_string(10 + (i * 13) % 80);
        row.effect = "1." + std::to_string(10 + (i * 7) % 40);
        row.ci = "[1.1-1.3]";
        row.pubmed = std::to_string(30000000 + i % 40);
        row.author = authors[(i / 12) % 6];
        row.date = std::to_string(2010 + (i / 5) % 14) + "-05-01";
        text += sample::gwasLine(row) + '\n';
    }
    return text;
}

std::string chipFile()
{
    std::string text = "# This data file generated by a vendor at: build 37\n# rsid\tchromosome\tposition\tgenotype\n";
    int id = 17000;
    for (const Variant& v : variants)
        text += "rs" + std::to_string(id++ * 37) + '\t' + v.chromosome + '\t' + std::to_string(v.position) + '\t'
              + v.call + '\n';
    const char bases[] = "ACGT";
    for (int i = 0; i < gwasRows; ++i) {
        const char risk = bases[i % 4];
        const char other = bases[(i + 1) % 4];
        std::string call;
        switch ((i / 12) % 3) {
        case 0: call = {risk, risk}; break;
        case 1: call = {other, risk}; break;
        default: call = {other, other}; break;
        }
        text +=
            "rs" + std::to_string(4000000 + i * 17) + "\t2\t" + std::to_string(1000000 + i * 100) + '\t' + call + '\n';
    }
    return text;
}

enum class Packages { none, clinVar, both };

void install(Packages packages)
{
    ::setenv("XDG_DATA_HOME", (home() / "support").c_str(), 1);
    writeText(home() / "inputs" / "clinvar.vcf", clinVarVcf());
    writeText(home() / "inputs" / "gwas.tsv", gwasTable());
    for (const GenomeBuild build : allGenomeBuilds)
        ClinVarStore::shared().remove(build);
    GWASCatalogStore::shared().remove();
    if (packages != Packages::none)
        ClinVarStore::shared().importFile(home() / "inputs" / "clinvar.vcf", GenomeBuild::grch37);
    if (packages == Packages::both)
        GWASCatalogStore::shared().importFile(home() / "inputs" / "gwas.tsv");
    ReferenceItems::gwasCatalog().refresh();
    ReferenceItems::clinVar37().refresh();
}

/// The window with an analyzer of its own on a small invented family.
class MedicalPage : public QWidget {
public:
    MedicalPage(Packages packages, bool run, MedicalView::Tab tab)
        : m_settings(home() / "settings.ini")
        , m_analyzer(m_settings)
    {
        install(packages);
        writeText(home() / "data" / "Anna Berger" / "genome_Anna_v5.txt", chipFile());
        writeText(home() / "data" / "Paul Berger" / "genome_Paul_v5.txt", chipFile());
        writeText(home() / "data" / "Paul Berger" / "regions.bed", "chr1\t10\t20\n");
        m_analyzer.load(home() / "data");
        waitFor([this] { return !m_analyzer.isLoading() && !m_analyzer.overview().files.empty(); });
        auto* view = new MedicalView(m_analyzer);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        view->model().chooseFile(view->model().files().front().url);
        if (!run)
            return;
        view->runButton()->click();
        waitFor([view] { return !view->model().running(); });
        view->showTab(tab);
    }

private:
    Settings m_settings; // so that the data folder is remembered in no user's settings
    DNAFileAnalyzer m_analyzer;
};

/// The settings window with the medical opt-in on, scrolled to its medical row. The two flags are the
/// shared settings' own, so they are set for the picture and put back as they were afterwards.
class SettingsWithMedicalOn : public QWidget {
public:
    SettingsWithMedicalOn()
        : m_settings(home() / "settings.ini")
        , m_analyzer(m_settings)
    {
        for (const QString& key : {MedicalAccess::enabledKey, MedicalAccess::disclaimerAcceptedKey}) {
            m_before.push_back(Settings::shared().contains(key) ? std::optional(Settings::shared().value(key))
                                                                : std::nullopt);
            Settings::shared().setValue(key, true);
        }
        auto* view = new SettingsView(m_analyzer);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        QTimer::singleShot(200, view, [view] {
            if (auto* scroll = view->findChild<QScrollArea*>())
                scroll->ensureWidgetVisible(view->medicalWindowButton(), 0, 160);
        });
    }
    ~SettingsWithMedicalOn() override
    {
        const QString keys[] = {MedicalAccess::enabledKey, MedicalAccess::disclaimerAcceptedKey};
        for (std::size_t i = 0; i < 2; ++i) {
            if (m_before[i])
                Settings::shared().setValue(keys[i], *m_before[i]);
            else
                Settings::shared().remove(keys[i]);
        }
    }

private:
    Settings m_settings;
    DNAFileAnalyzer m_analyzer;
    std::vector<std::optional<QVariant>> m_before;
};

QWidget* start(const Context&)
{
    return new MedicalPage(Packages::clinVar, false, MedicalView::Tab::clinVar);
}
QWidget* needClinVar(const Context&)
{
    return new MedicalPage(Packages::none, true, MedicalView::Tab::clinVar);
}
QWidget* clinVarFindings(const Context&)
{
    return new MedicalPage(Packages::both, true, MedicalView::Tab::clinVar);
}
QWidget* clinVarSmallest(const Context& context)
{
    return clinVarFindings(context);
}
QWidget* gwasFindings(const Context&)
{
    return new MedicalPage(Packages::both, true, MedicalView::Tab::gwas);
}
QWidget* gwasMissing(const Context&)
{
    return new MedicalPage(Packages::clinVar, true, MedicalView::Tab::gwas);
}
QWidget* settingsMedical(const Context&)
{
    return new SettingsWithMedicalOn;
}
QWidget* disclaimer(const Context&)
{
    return new MedicalDisclaimerView([] {}, [] {});
}

} // namespace

SORVID_GALLERY_PAGE("medical-start", 1200, 820, start);
SORVID_GALLERY_PAGE("medical-needclinvar", 1200, 820, needClinVar);
SORVID_GALLERY_PAGE("medical-clinvar", 1200, 820, clinVarFindings);
SORVID_GALLERY_PAGE("medical-clinvar-smallest", 980, 620, clinVarSmallest);
SORVID_GALLERY_PAGE("medical-gwas", 1200, 820, gwasFindings);
SORVID_GALLERY_PAGE("medical-gwas-missing", 1200, 820, gwasMissing);
SORVID_GALLERY_PAGE("medical-disclaimer", 620, 620, disclaimer);
SORVID_GALLERY_PAGE("medical-settings-on", 640, 720, settingsMedical);

} // namespace sorvid::gallery
