// whole_file.h: a file's bytes read whole: in one go where the file can be sized (a
//        regular file; a stream iterator's byte at a time is slow in WebAssembly), else as
//        a stream to its end (a pipe).
// Depends on: the standard library only.
#pragma once
#include <fstream>
#include <iterator>
#include <vector>

namespace stage {

// Reads `in`, opened in binary at its start, to its end into `bytes`; false on a read error.
template <class Byte>
bool readWholeFile(std::ifstream& in, std::vector<Byte>& bytes) {
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0) {  // not seekable: read it as it comes
    in.clear();
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
  }
  in.seekg(0);
  bytes.resize(size_t(size));
  return bool(in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())));
}

}  // namespace stage
