/*
 * Turns a case's report into lines of text beside its picture, problems without a box first and
 * then the marks, and leaves no file behind when there is nothing to say.
 */
#include "gallery/gallery_marks.h"

#include <cstdio>
#include <fstream>

#include "engine/render/snapshot_renderer.h"

namespace gallery {

namespace {

// A reason on one line.
std::string oneLine(std::string text) {
    // Tabs and line breaks separate fields and records in the file, so a reason must hold neither.
    for (char& c : text) {
        if (c == '\n' || c == '\t' || c == '\r') {
            c = ' ';
        }
    }
    return text;
}

}  // namespace

bool writeMarks(const CaseReport& report, const std::filesystem::path& picture) {
    std::filesystem::path file = picture;
    // Appends to the whole name: "a.png" becomes "a.png.marks".
    file += ".marks";
    std::vector<std::string> lines;
    for (const auto* list : {&report.build, &report.pictures, &report.layout, &report.texts}) {
        for (const std::string& problem : *list) {
            lines.push_back("-\t" + oneLine(problem));
        }
    }
    const engine::SnapshotRenderer renderer = engine::SnapshotRenderer::forScreen();
    const double width = renderer.getImageWidth();
    const double height = renderer.getImageHeight();
    // Guards the divisions below.
    if (width > 0 && height > 0) {
        for (const Mark& mark : report.marks) {
            const engine::Rect box = renderer.toImagePixels(mark.box);
            char where[96];
            // A left edge at pixel 240 of a 960 pixel wide image is written as 0.2500.
            std::snprintf(where, sizeof where, "%.4f %.4f %.4f %.4f", box.getMinX() / width,
                          box.getMinY() / height, box.size.width / width, box.size.height / height);
            lines.push_back(std::string(where) + "\t" + oneLine(mark.reason));
        }
    }
    std::error_code ignored;
    // A file that is not there is the usual case, hence the ignored error.
    std::filesystem::remove(file, ignored);
    if (lines.empty()) {
        return true;
    }
    std::ofstream out(file);
    for (const std::string& line : lines) {
        out << line << '\n';
    }
    return static_cast<bool>(out.flush());
}

}  // namespace gallery
