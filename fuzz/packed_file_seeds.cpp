// Writes the seed corpora of the archive and asset-index fuzz targets with
// tools/pkg: archives of every entry kind (and damaged ones), and indexes.
//   zizuz_fuzz_packed_file_seeds ARCHIVE_DIR INDEX_DIR
#include <cstdio>
#include <string>
#include <vector>

#include "tests/tools/cluster/sample_clusters.h"
#include "tools/pkg/pkg_writer.h"

// Builds one package in memory from six entries that share the same bytes, and writes it whole
// before it becomes the base of the damaged copies. A second package carries clusters in both byte
// orders, stored by several methods, so that unpacked entries also have cluster content to parse.
// The index files come from asset lists kept here and are built from neither package.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ARCHIVE_DIR INDEX_DIR\n", argv[0]);
        return 2;
    }
    const std::string archives = argv[1];
    const std::string indexes = argv[2];
    using PkgTool::Method;
    const std::string text = "entry bytes that repeat, entry bytes that repeat, entry bytes ~~ that repeat";
    const PkgTool::Bytes bytes(text.begin(), text.end());
    // The damage rows further down count from 0 in this order: row 1 is hashed.bin, row 2 lz.bin
    // and row 4 lz4.bin. Moving an entry here would aim those damages at another storage method.
    const std::vector<PkgTool::Entry> all = {
        {"stored.bin", bytes, Method::Stored}, {"hashed.bin", bytes, Method::StoredWithHash},
        {"lz.bin", bytes, Method::MarkerLz},   {"lzhash.bin", bytes, Method::MarkerLzWithHash},
        {"lz4.bin", bytes, Method::Lz4},       {"zstd.bin", bytes, Method::Zstd},
    };
    const PkgTool::Bytes image = PkgTool::writePackage(all);
    PkgTool::writeFileBytes(archives + "/all.pkg", image);
    // Clusters in every way an archive stores them, for the readers the
    // entries are handed to.
    using ZizuzTools::ByteOrder;
    const PkgTool::Bytes scene = ZizuzTest::makeSampleCluster().write(ByteOrder::kLittle);
    const PkgTool::Bytes large = ZizuzTest::makeLargeCluster(3).write(ByteOrder::kBig);
    PkgTool::writeFileBytes(archives + "/clusters.pkg",
                            PkgTool::writePackage({{"stored.clu", scene, Method::Stored},
                                                   {"hashed.clu", large, Method::StoredWithHash},
                                                   {"lz.clu", scene, Method::MarkerLz},
                                                   {"lz4.clu", large, Method::Lz4},
                                                   {"zstd.clu", scene, Method::Zstd}}));
    const struct {
        const char* name;
        PkgTool::Damage damage;
        std::uint32_t row;
    } damages[] = {
        {"truncated", PkgTool::Damage::Truncate, 0},         {"flipped", PkgTool::Damage::FlipHashByte, 1},
        {"unpacked", PkgTool::Damage::WrongUnpackedSize, 2}, {"offset", PkgTool::Damage::OffsetPastEnd, 4},
        {"table", PkgTool::Damage::TablePastEnd, 0},         {"overflow", PkgTool::Damage::CountOverflow, 0},
    };
    for (const auto& d : damages) {
        // The damage is done in place, so each round starts from a fresh copy; otherwise the
        // damages would pile up from file to file.
        PkgTool::Bytes damaged = image;
        // A damage that reports false gets no file, and the loop goes on with the next one.
        if (PkgTool::damagePackage(damaged, d.damage, d.row)) {
            PkgTool::writeFileBytes(archives + "/" + d.name + ".pkg", damaged);
        }
    }
    // One asset with two differently typed files, then two assets in one index, the second with an
    // empty type string, then a lone asset with one file.
    const std::vector<std::vector<PkgTool::IndexAsset>> sets = {
        {{"SCENE", {{"data/chr/D3D11/scene.clu", "p_scene"}, {"data/tex/large.clu", "p_texture"}}}},
        {{"PAIR", {{"exp.clu", "p_scene"}, {"imp.clu", "p_scene"}}}, {"OTHER", {{"large.clu", ""}}}},
        {{"MISSING", {{"absent.clu", "binary"}}}},
    };
    for (std::size_t index = 0; index < sets.size(); ++index) {
        const std::string xml = PkgTool::writeAssetIndex(sets[index]);
        PkgTool::writeFileBytes(indexes + "/index" + std::to_string(index) + ".xml",
                                PkgTool::Bytes(xml.begin(), xml.end()));
    }
    return 0;
}
