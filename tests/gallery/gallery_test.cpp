/*
 * Turns each registered gallery case into one gtest test per language and fails on the problems
 * the checks list. The parameters are made first, with their final test names; the fixture then
 * sets the session up in the parameter's language, and the case's run fills a report whose lists
 * must come back empty. Last, the scene still on stage is drawn to a snapshot file, and the report
 * and that file's path go to the marks writer.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/render/snapshot_renderer.h"
#include "gallery/gallery.h"
#include "gallery/gallery_checks.h"
#include "gallery/gallery_marks.h"
#include "gallery/gallery_session.h"

namespace gallery {

namespace {

const char* const kLanguages[] = {"en", "fa"};

// One registered case in one language, under the test name it runs as.
struct CaseInLanguage {
    // Points at the registry's element, not a copy, so that element must keep its address until
    // the last test has run.
    const GalleryCase* galleryCase;
    std::string language;
    std::string testName;
};

// "core/maintenance_popup" in "fa" runs as core_maintenance_popup_fa; a name registered twice
// gets a number (the registry's own test names the duplicate).
std::vector<CaseInLanguage> everyCaseInEveryLanguage() {
    std::vector<CaseInLanguage> params;
    std::set<std::string> taken;
    for (const GalleryCase& c : registeredCases()) {
        for (const char* language : kLanguages) {
            std::string name = c.name + "_" + language;
            for (char& letter : name) {
                if (!std::isalnum(static_cast<unsigned char>(letter))) {
                    letter = '_';
                }
            }
            // The number is added to the name already tried: a third "a_en" becomes "a_en_2",
            // which is taken, then "a_en_2_3". "a/b" and "a_b" collide here too.
            for (int n = 2; taken.count(name); ++n) {
                name += "_" + std::to_string(n);
            }
            taken.insert(name);
            params.push_back({&c, language, name});
        }
    }
    return params;
}

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of
// CaseInLanguage.
void PrintTo(const CaseInLanguage& param, std::ostream* out) {
    *out << param.galleryCase->name << " in \"" << param.language << "\"";
}

std::string testName(const ::testing::TestParamInfo<CaseInLanguage>& info) {
    return info.param.testName;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += "\n  " + line;
    }
    return text;
}

class GalleryCaseTest : public GalleryTest, public ::testing::WithParamInterface<CaseInLanguage> {
  protected:
    void SetUp() override { setUpIn(GetParam().language); }
};

TEST_P(GalleryCaseTest, BuildsWithItsPicturesOnScreenInItsLanguage) {
    const GalleryCase& galleryCase = *GetParam().galleryCase;
    const CaseReport report = runCase(*this, galleryCase);
    // EXPECT, not ASSERT, so that one full list still leaves the others reported and the snapshot
    // written.
    EXPECT_TRUE(report.build.empty()) << "build:" << joined(report.build);
    EXPECT_TRUE(report.pictures.empty()) << "pictures:" << joined(report.pictures);
    EXPECT_TRUE(report.layout.empty()) << "off screen:" << joined(report.layout);
    EXPECT_TRUE(report.texts.empty()) << "texts:" << joined(report.texts);
    EXPECT_TRUE(report.overlaps.empty()) << "overlapping texts:" << joined(report.overlaps);
    EXPECT_TRUE(report.cut.empty()) << "cut at the edge:" << joined(report.cut);
    EXPECT_TRUE(report.contrast.empty()) << "hard to read:" << joined(report.contrast);

    const std::filesystem::path folder = snapshotFolder();
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / snapshotFileName(galleryCase, language());
    EXPECT_TRUE(engine::SnapshotRenderer::renderScene(file.string())) << file;
    EXPECT_TRUE(writeMarks(report, file)) << file;
}

INSTANTIATE_TEST_SUITE_P(Screens, GalleryCaseTest, ::testing::ValuesIn(everyCaseInEveryLanguage()),
                         testName);
// Without this, gtest reports a failure when the case list is empty.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GalleryCaseTest);

}  // namespace

}  // namespace gallery
