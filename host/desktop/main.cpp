// galdora-desktop: the stand-in for the phone's host activity. It links the game code, makes
// the application object, feeds the desktop host link and runs the frame loop, printing one
// line per scene change and per server request.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "host/desktop/desktop_host.h"

int main(int argc, char** argv) {
    std::string error;
    const auto options = desktop::HostOptions::parse({argv + 1, argv + argc}, error);
    if (!options) {
        std::cerr << "galdora-desktop: " << error
                  << "\n(galdora-desktop --help explains the options)\n";
        return 2;
    }
    if (options->help) {
        std::cout << desktop::HostOptions::usage();
        return 0;
    }
    try {
        return desktop::runHost(*options);
    } catch (const std::exception& problem) {
        std::cerr << "galdora-desktop: " << problem.what() << '\n';
        return 1;
    }
}
