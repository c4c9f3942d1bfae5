// The reference-data window in its states: nothing installed (tall, and at the window's own size),
// everything installed with the medical packages offered, after failed imports, and while downloads run
// (one with a reported fraction, others without).
//
// The window shows only whether a package's files are there, so the installed page writes small
// placeholder files where the stores look for them (ClinVar, which needs two tables that read, imports
// the sample's small extracts); the failed page imports files that the stores
// refuse. All of it goes into a support folder of the gallery's own, never into the user's. The running
// downloads come from a server on loopback that the page holds: it announces more bytes than it sends
// and then waits, so the bars stand still for the picture.

#include "Gallery.h"
#include "ReferencePackages.h"
#include "engine/coordinates/CytobandStore.h"
#include "engine/coordinates/GeneticMapStore.h"
#include "engine/coordinates/LiftOverStore.h"
#include "engine/haplogroups/AncientDNAStore.h"
#include "engine/haplogroups/FTDNATreeStore.h"
#include "engine/haplogroups/YSNPPositionStore.h"
#include "engine/haplogroups/YTreeStore.h"
#include "engine/interpretation/ClinVarStore.h"
#include "engine/interpretation/GWASCatalogStore.h"
#include "engine/interpretation/MedicalAccess.h"
#include "engine/population/AlleleFrequencyStore.h"
#include "platform/http/ReferenceHosts.h"
#include "platform/settings/Settings.h"
#include "state/coordinates/GeneticMapStatus.h"
#include "state/coordinates/LiftOverStatus.h"
#include "state/haplogroups/YSNPPositionStatus.h"
#include "state/haplogroups/YTreeStatus.h"
#include "state/reference/ReferenceItems.h"
#include "views/interpretation/ReferenceDataView.h"

#include <QDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <memory>

namespace sorvid::gallery {

namespace {

namespace fs = std::filesystem;

/// The consent flags of the pages, apart from the user's settings.
Settings& pageSettings()
{
    static Settings settings(temporaryFolder("settings") / "sorvid-gallery-refdata.ini");
    return settings;
}

void setMedical(bool on)
{
    pageSettings().setValue(MedicalAccess::enabledKey, on);
    pageSettings().setValue(MedicalAccess::disclaimerAcceptedKey, on);
}

void write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

const fs::path& scratch()
{
    static QTemporaryDir folder;
    static const fs::path path = folder.path().toStdString();
    return path;
}

void refreshAll()
{
    LiftOverStatus::shared().refresh();
    GeneticMapStatus::shared().refresh();
    YTreeStatus::shared().refresh();
    for (ReferenceItem* item : ReferenceItems::all())
        item->refresh();
}

/// Removes every package and forgets the failures of the pages before.
void removeAll()
{
    useOwnSupportFolder();
    for (GenomeBuild build : allGenomeBuilds) {
        LiftOverStatus::shared().remove(build);
        CytobandStore::shared().remove(build);
    }
    LiftOverStatus::shared().setError(std::nullopt);
    GeneticMapStatus::shared().remove();
    GeneticMapStatus::shared().setError(std::nullopt);
    YSNPPositionStatus::shared().remove();
    YTreeStore::shared().remove();
    GeneticMapStore::grch38().remove();
    for (FTDNATree::Kind kind : {FTDNATree::Kind::y, FTDNATree::Kind::mt})
        FTDNATreeStore::shared().remove(kind);
    AncientDNAStore::shared().remove();
    AlleleFrequencyStore::shared().remove();
    for (GenomeBuild build : allGenomeBuilds)
        ClinVarStore::shared().remove(build);
    GWASCatalogStore::shared().remove();
    refreshAll();
}

QWidget* missing(const Context&)
{
    removeAll();
    setMedical(false);
    return new ReferenceDataView(pageSettings());
}

QWidget* windowSize(const Context& context)
{
    return missing(context);
}

QWidget* installed(const Context&)
{
    removeAll();
    setMedical(true);
    for (GenomeBuild build : allGenomeBuilds) {
        write(LiftOverStore::shared().fileURL(build), "placeholder");
        write(CytobandStore::fileURL(build), "placeholder");
    }
    write(GeneticMapStore::shared().fileURL(), "placeholder");
    write(GeneticMapStore::grch38().fileURL(), "placeholder");
    for (FTDNATree::Kind kind : {FTDNATree::Kind::y, FTDNATree::Kind::mt})
        write(FTDNATreeStore::fileURL(kind), "placeholder");
    write(AncientDNAStore::fileURL(), "placeholder");
    write(AlleleFrequencyStore::fileURL(), "placeholder");
    write(GWASCatalogStore::fileURL(), "placeholder");
    write(YTreeStore::fileURL(), "placeholder");
    // ClinVar counts as installed only with both of its tables: the sample's small extracts are imported.
    for (GenomeBuild build : allGenomeBuilds) {
        const bool grch38 = build == GenomeBuild::grch38;
        const fs::path vcf = scratch() / (grch38 ? "clinvar-GRCh38.vcf" : "clinvar-GRCh37.vcf");
        write(vcf, sample::clinVarVcf(sample::clinVarRecords(sample::referenceClinVarMain, 0,
                                                             grch38 ? sample::referenceBuildOffset : 0),
                                      grch38 ? "GRCh38" : "GRCh37"));
        ClinVarStore::shared().importFile(vcf, build);
    }
    refreshAll();
    // The Y-SNP status learns of its file through its own operations only: an invented list is imported.
    std::string list = "##fileformat=VCFv4.1\n#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\n";
    for (int i = 1; i <= 1200; ++i)
        list +=
            "chrY\t" + std::to_string(2'000'000 + i * 10) + "\tGX" + std::to_string(i) + "\tC\tT\t.\t.\tNS=1;AA=C\n";
    const fs::path ySNPs = scratch() / "snps_hg19.vcf";
    write(ySNPs, list);
    YSNPPositionStatus::shared().importFile(ySNPs);
    return new ReferenceDataView(pageSettings());
}

/// The same at the window's smallest width, where the longest texts must still fit.
QWidget* installedNarrow(const Context& context)
{
    return installed(context);
}

QWidget* failed(const Context&)
{
    removeAll();
    setMedical(true);
    const fs::path notes = scratch() / "notes.txt";
    write(notes, "These notes are no reference table.\n");
    LiftOverStatus::shared().importFile(GenomeBuild::grch38, notes);
    GeneticMapStatus::shared().importFile(notes);
    YSNPPositionStatus::shared().importFile(notes);
    ReferenceItems::cytobands37().importFile(notes);
    ReferenceItems::alleleFrequencies().importFile(notes);
    ReferenceItems::gwasCatalog().importFile(notes);
    return new ReferenceDataView(pageSettings());
}

/// A server on loopback that answers every request with a head announcing `announced` bytes, then sends
/// the bytes it was given for the path (none for the others) and waits.
class StallingServer : public QTcpServer {
public:
    StallingServer()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        });
        ::setenv(referenceBaseOverrideVariable,
                 QStringLiteral("http://127.0.0.1:%1").arg(serverPort()).toLocal8Bit().constData(), 1);
    }
    ~StallingServer() override { ::unsetenv(referenceBaseOverrideVariable); }

    void offer(const QByteArray& path, QByteArray head, qint64 announced)
    {
        m_bodies[path] = {std::move(head), announced};
    }

private:
    void answer(QTcpSocket* socket)
    {
        const QByteArray request = socket->readAll();
        const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
        const QByteArray path = words.size() > 1 ? words[1] : QByteArray("/");
        const auto it = m_bodies.find(path);
        const qint64 announced = it == m_bodies.end() ? 1'000'000 : it->second.second;
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
                      + QByteArray::number(announced) + "\r\n\r\n");
        if (it != m_bodies.end())
            socket->write(it->second.first);
    }

    std::map<QByteArray, std::pair<QByteArray, qint64>> m_bodies;
};

/// The first part of a sites VCF, gzipped: header lines only, so the table builder waits for sites.
QByteArray sitesHead(int bytes)
{
    std::string text = "##fileformat=VCFv4.1\n";
    while (int(text.size()) < bytes * 8)
        text += "##INFO=<ID=AF,Number=A,Type=Float,Description=\"Estimated allele frequency\">\n";
    QByteArray out(bytes * 2, '\0');
    z_stream stream{};
    deflateInit2(&stream, 1, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    stream.next_in = reinterpret_cast<Bytef*>(text.data());
    stream.avail_in = uInt(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_SYNC_FLUSH); // a flushed stream that has not ended: more is on its way
    out.truncate(qsizetype(out.size() - stream.avail_out));
    deflateEnd(&stream);
    return out;
}

/// A page that holds the server while its picture is taken, and stops its downloads when it goes.
class DownloadingPage : public QWidget {
public:
    DownloadingPage()
    {
        const QByteArray head = sitesHead(4096);
        m_server.offer(AlleleFrequencyStore::downloadURL().path().toUtf8(), head, qint64(head.size() / 0.423));
        auto* view = new ReferenceDataView(pageSettings(), this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        LiftOverStatus::shared().download(GenomeBuild::grch37);
        ReferenceItems::ftdnaY().download();
        ReferenceItems::alleleFrequencies().download();
    }
    ~DownloadingPage() override
    {
        LiftOverStatus::shared().remove(GenomeBuild::grch37);
        for (ReferenceItem* item : ReferenceItems::all())
            item->cancelDownload();
    }

private:
    StallingServer m_server;
};

QWidget* downloading(const Context&)
{
    removeAll();
    setMedical(false);
    return new DownloadingPage;
}

} // namespace

SORVID_GALLERY_PAGE("refdata-missing", 700, 2150, missing);
SORVID_GALLERY_PAGE("refdata-window", 700, 760, windowSize);
SORVID_GALLERY_PAGE("refdata-installed", 700, 2200, installed);
SORVID_GALLERY_PAGE("refdata-installed-narrow", 620, 2400, installedNarrow);
// Last, since the statuses keep the failures of its imports.
SORVID_GALLERY_PAGE("refdata-downloading", 700, 2150, downloading);
SORVID_GALLERY_PAGE("refdata-failed", 700, 2400, failed);

} // namespace sorvid::gallery
