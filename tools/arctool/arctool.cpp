// arctool: a developer command over the archive component, for tests,
// benchmarks and checks.
//
//   arctool list ARCHIVE
//   arctool cat ARCHIVE MEMBER
//   arctool extract ARCHIVE DIR
//   arctool add ARCHIVE FILE... --method NON|RLE|LZH|LH5 [--name NAME]
//
// Every command takes --key K (default: the system's key). Errors print one
// line naming the exception and exit with status 1. extract names each
// member it skipped (unsafe name, or a folder leading outside DIR) and then
// exits with status 1 too. cat streams the member to standard output.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "archive/archiver.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: arctool list ARCHIVE\n"
               "       arctool cat ARCHIVE MEMBER\n"
               "       arctool extract ARCHIVE DIR\n"
               "       arctool add ARCHIVE FILE... --method NON|RLE|LZH|LH5 [--name NAME]\n"
               "options: --key K (default %d)\n",
               kSystemKey);
  return 2;
}

TCompressMethod MethodByName(const std::string& s) {
  for (int i = 0; i < 5; ++i)
    if (i != cmCustom && CompareText(s, kMethodIds[i]) == 0) return static_cast<TCompressMethod>(i);
  throw Exception("Unknown method " + s + " (NON, RLE, LZH or LH5)");
}

int List(TArchiver& a, const std::string& archive) {
  TStringList list(true);
  a.ScanArchiveFile(archive, list);
  for (int i = 0; i < list.Count(); ++i) {
    auto* info = static_cast<TCompressedFileInfo*>(list.Objects(i));
    const char* id = info->Method < 5 ? kMethodIds[info->Method] : "???";
    std::printf("%s\t%s\t%d\t%d\t%s\n", list[i].c_str(), id, info->OriginalSize, info->CompressedSize,
                info->Locked ? "locked" : "-");
  }
  return 0;
}

int Cat(TArchiver& a, const std::string& archive, const std::string& member) {
  TStringList list(true);
  a.ScanArchiveFile(archive, list);
  if (list.IndexOf(member) < 0) {
    std::fprintf(stderr, "arctool: no member %s\n", member.c_str());
    return 1;
  }
  // The member goes out as it is decoded and is never held in memory whole.
  THandleStream out(STDOUT_FILENO);
  a.ExpandStreamFromArchive(archive, out, member);
  return 0;
}

// Members skipped for their names or paths are named on standard error and
// make the command fail, after every other member was written.
int Extract(TArchiver& a, const std::string& archive, const std::string& dir) {
  a.SetTargetPath(dir);
  a.MakeDirectories = true;
  a.ExpandFiles(archive, nullptr);
  for (const auto& s : a.Skipped()) std::fprintf(stderr, "arctool: skipped %s\n", s.c_str());
  return a.Skipped().empty() ? 0 : 1;
}

int Add(TArchiver& a, const std::string& archive, const std::vector<std::string>& files, TCompressMethod method,
        const std::string& name) {
  if (!name.empty()) {
    if (files.size() != 1) throw Exception("--name takes exactly one file");
    TMemoryStream m;
    m.LoadFromFile(files[0]);
    a.CompressStreamToArchive(archive, m, method, name);
    return 0;
  }
  TStringList list;
  for (const auto& f : files) list.Add(StoredPath(f));
  a.CompressFiles(archive, list, method);
  for (int i = 0; i < list.Count(); ++i) std::printf("%s\n", list[i].c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args;
  TArchiver a;
  a.Key = kSystemKey;
  std::string method_name, name;
  for (int i = 1; i < argc; ++i) {
    std::string s = argv[i];
    if ((s == "--key" || s == "--method" || s == "--name") && i + 1 < argc) {
      std::string v = argv[++i];
      if (s == "--key") a.Key = StrToIntDef(v, 0);
      else if (s == "--method") method_name = v;
      else name = v;
    } else {
      args.push_back(s);
    }
  }
  if (args.empty()) return Usage();
  try {
    const std::string& cmd = args[0];
    if (cmd == "list" && args.size() == 2) return List(a, args[1]);
    if (cmd == "cat" && args.size() == 3) return Cat(a, args[1], args[2]);
    if (cmd == "extract" && args.size() == 3) return Extract(a, args[1], args[2]);
    if (cmd == "add" && args.size() >= 3 && !method_name.empty())
      return Add(a, args[1], std::vector<std::string>(args.begin() + 2, args.end()), MethodByName(method_name), name);
    return Usage();
  } catch (const Exception& e) {
    std::fprintf(stderr, "arctool: %s: %s\n", e.ClassName(), e.Message().c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "arctool: %s\n", e.what());
    return 1;
  }
}
