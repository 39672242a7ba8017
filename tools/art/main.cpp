// vellmoor-art: checks the art, and renders symbols onto contact sheets for looking at motion.

#include "ContactSheet.h"
#include "platform/art/ArtLibrary.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>

// Exits with 0 when the art has no faults or the sheet was made, and with 1 when faults were found
// or an exception was caught.
int main(int argc, char** argv) {
    using namespace vellmoor;
    CLI::App app{"Checks the art of assets/art and renders its symbols onto contact sheets."};
    app.require_subcommand(1);
    std::string folder = VELLMOOR_ART_FOLDER;
    app.add_option("--art", folder, "The art folder")->capture_default_str();

    auto* check = app.add_subcommand("check", "Compiles every symbol and measures every drawing; one line per fault");

    // The options below are bound to these variables by reference, so they must outlive the parse.
    // Their initial values are the defaults shown in the help.
    SheetOptions options;
    std::string output = "sheet.png";
    auto* sheet = app.add_subcommand("sheet", "Renders symbols at chosen frames onto one PNG");
    sheet->add_option("symbols", options.symbols, "Symbol names")->required();
    sheet->add_option("-o,--output", output, "The PNG to write")->capture_default_str();
    sheet->add_option("--frames", options.frames, "Frames: 1-20, 2-20/3 (every third), 1 5 9")->capture_default_str();
    sheet->add_option("--scale", options.scale, "Pixels per unit")->capture_default_str();
    sheet->add_option("--screen", options.screen, "WxH: the stage as a screen of that shape sees it, with --stage");
    sheet->add_option("--hide", options.hidden, "Children to hide, by instance name, wherever they are");
    sheet->add_flag("--stage", options.onStage, "Place each symbol on the 640 x 960 stage, not cut to its bounds");

    // Returns from main by itself on a bad command line, and also after printing the help.
    CLI11_PARSE(app, argc, argv);

    try {
        ArtLibrary art(folder);
        if (*check) {
            const auto faults = art.check();
            // Faults go to standard output and the summary to standard error, so a redirected list
            // holds nothing but faults.
            for (const auto& fault : faults) std::cout << fault << '\n';
            std::cerr << art.symbolNames().size() << " symbols, " << faults.size() << " faults\n";
            return faults.empty() ? 0 : 1;
        }
        // The picture is complete before the output is opened, so a bad frame list or scale leaves
        // an earlier sheet as it was.
        const auto png = contactSheet(art, options);
        std::ofstream(output, std::ios::binary) << png;
        std::cerr << "wrote " << output << '\n';
        return 0;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
