/*
 * Attaches the picture subcommand with import, list and remove beneath it; import hands each named
 * file to AdminCommands in turn inside one Administer call.
 */
#include "server/app/PictureCommandLine.h"

#include <memory>
#include <string>
#include <vector>

#include "server/app/AdminCommandLine.h"

namespace orvane::server {
namespace {

void AddPictureImport(CLI::App& picture, CommandContext& context) {
  // The file list is shared with the deferred callback, which runs after parsing has filled it.
  auto files = std::make_shared<std::vector<std::string>>();
  CLI::App* import =
      picture.add_subcommand("import", "Import picture files under their file names");
  import->add_option("FILES", *files, "Picture files")->required();
  import->callback(context.Run([&context, files] {
    return context.Administer([&](AdminCommands& commands) {
      for (const std::string& file : *files) {
        // The first file that fails stops the loop, so later files are not tried, and its code
        // becomes the exit code.
        if (int code = commands.ImportPicture(file)) return code;
}
return 0;
}  // namespace
);
}  // namespace orvane::server
));
}

}  // namespace

void AddPictureCommands(CLI::App& app, CommandContext& context) {
  CLI::App* picture =
      app.add_subcommand("picture", "Manage question pictures")->require_subcommand(1);
  AddPictureImport(*picture, context);
  // list and remove reuse the shared helpers, given the AdminCommands member each one calls.
  AddListCommand(*picture, context, "List the pictures and their sizes",
                 &AdminCommands::ListPictures);
  AddRemoveCommand(*picture, context, "Remove a picture", "NAME", "Picture name",
                   &AdminCommands::RemovePicture);
}

}  // namespace orvane::server
