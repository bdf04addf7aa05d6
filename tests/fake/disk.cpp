#include "fake/disk.h"

#include <algorithm>

#include "base/byte_writer.h"
#include "fake/clock.h"
#include "fake/device_path.h"
#include "fake/handles.h"

namespace vorq::fake {
namespace {

constexpr uint32_t kBlockSize = 512;
constexpr uint64_t kFirstPartitionBlock = 2048;
constexpr uint8_t kUsbController = 0x14;
constexpr uint8_t kSataController = 0x17;
constexpr uint16_t kNoPortMultiplier = 0xFFFF;
constexpr uint8_t kPartitionTableGpt = 2;

bool SameName(StringView a, StringView b) {
  return std::ranges::equal(a, b, {}, ToUpper<char16_t>, ToUpper<char16_t>);
}

// The directory, with its last backslash, and the name.
std::pair<StringView, StringView> SplitName(StringView path) {
  const size_t name = path.rfind(u'\\') + 1;
  return {path.substr(0, name), path.substr(name)};
}

// An information record: its fixed part, then a name, with the whole size in its first field.
template <typename Info>
Bytes WithName(Info info, size_t fixed_size, StringView name) {
  const Bytes text = TerminatedBytes(name);
  info.Size = fixed_size + text.size();
  return Join({BytesOf(info).first(fixed_size), text});
}

}  // namespace

struct Disk::Node {
  bool IsDirectory() const { return (attributes & EFI_FILE_DIRECTORY) != 0; }

  uint64_t Used() const {
    uint64_t used = content.size();
    for (const auto& child : children) used += child->Used();
    return used;
  }

  Bytes Describe() const {
    const size_t size = content.size();
    return WithName(EFI_FILE_INFO{0, size, AlignUp(size, kBlockSize), time, time, time, attributes},
                    SIZE_OF_EFI_FILE_INFO, name);
  }

  static std::shared_ptr<Node> Add(const std::shared_ptr<Node>& parent, StringView name,
                                   uint64_t attributes) {
    auto node = std::make_shared<Node>(Node{String(name), attributes, parent});
    Firmware::Get().clock().GetTime(&node->time, nullptr);
    return parent->children.emplace_back(std::move(node));
  }

  String name;
  uint64_t attributes = EFI_FILE_DIRECTORY;
  std::weak_ptr<Node> parent;
  EFI_TIME time{};
  Bytes content;
  std::vector<std::shared_ptr<Node>> children;
};

class Disk::File {
 public:
  File(Disk& disk, std::shared_ptr<Node> node, bool writable)
      : disk_(disk), node_(std::move(node)), writable_(writable), plugged_as_(disk.handle_) {
    protocol.Revision = EFI_FILE_PROTOCOL_REVISION;
    FAKE_BIND(protocol, "File", Open, TPL_CALLBACK);
    FAKE_BIND_RELEASE(protocol, "File", Close, TPL_CALLBACK);
    FAKE_BIND_RELEASE(protocol, "File", Delete, TPL_CALLBACK);
    FAKE_BIND(protocol, "File", Read, TPL_CALLBACK);
    FAKE_BIND(protocol, "File", Write, TPL_CALLBACK);
    FAKE_BIND(protocol, "File", GetPosition, TPL_CALLBACK);
    FAKE_BIND(protocol, "File", SetPosition, TPL_CALLBACK);
    FAKE_BIND(protocol, "File", GetInfo, TPL_CALLBACK);
    FAKE_BIND(protocol, "File", SetInfo, TPL_CALLBACK);
    FAKE_BIND(protocol, "File", Flush, TPL_CALLBACK);
  }

  EFI_STATUS Open(EFI_FILE_PROTOCOL** opened, const char16_t* path, uint64_t mode,
                  uint64_t attributes) {
    constexpr uint64_t kReadWrite = EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE;
    const bool create = mode == (kReadWrite | EFI_FILE_MODE_CREATE);
    const bool write = create || mode == kReadWrite;
    if (path == nullptr || (!write && mode != EFI_FILE_MODE_READ)) return EFI_INVALID_PARAMETER;
    TRY(CheckMedia());
    if (write && disk_.media.ReadOnly) return EFI_WRITE_PROTECTED;
    std::shared_ptr<Node> node = disk_.Walk(node_, path);
    if (!node) {
      const auto [directory, name] = SplitName(path);
      const std::shared_ptr<Node> parent = disk_.Walk(node_, directory);
      if (!create || !parent || !parent->IsDirectory()) return EFI_NOT_FOUND;
      if (name.find_first_of(u"\"*/:<>?|") != StringView::npos) return EFI_INVALID_PARAMETER;
      node = Node::Add(parent, name, attributes);
    } else if (write && (node->attributes & EFI_FILE_READ_ONLY) != 0) {
      return EFI_ACCESS_DENIED;
    }
    *opened = disk_.OpenNode(std::move(node), write);
    return EFI_SUCCESS;
  }

  EFI_STATUS Close() {
    auto& files = disk_.files_;
    files.erase(std::ranges::find(files, this, &std::unique_ptr<File>::get));
    return EFI_SUCCESS;
  }

  EFI_STATUS Delete() {
    const std::shared_ptr<Node> parent = node_->parent.lock();
    const bool possible = !Enter("File.Delete", TPL_CALLBACK) && Succeeded(CheckWritable()) &&
                          parent && node_->children.empty();
    if (possible) std::erase(parent->children, node_);
    Close();
    return possible ? EFI_SUCCESS : EFI_WARN_DELETE_FAILURE;
  }

  EFI_STATUS Read(size_t* size, void* buffer) {
    TRY(CheckMedia());
    if (node_->IsDirectory()) {
      const Bytes entry = NextEntry();
      TRY(CopyOut(entry, size, buffer));
      if (!entry.empty()) ++position_;
      return EFI_SUCCESS;
    }
    if (position_ > node_->content.size()) return EFI_DEVICE_ERROR;
    *size = CopyBytes({static_cast<uint8_t*>(buffer), *size},
                      ByteView(node_->content).subspan(position_));
    position_ += *size;
    return EFI_SUCCESS;
  }

  EFI_STATUS Write(size_t* size, const void* buffer) {
    const ByteView bytes = ViewOf(buffer, std::exchange(*size, 0));
    if (node_->IsDirectory()) return EFI_UNSUPPORTED;
    TRY(Resize(std::max(node_->content.size(), position_ + bytes.size())));
    *size = CopyBytes(MutableByteView(node_->content).subspan(position_), bytes);
    position_ += *size;
    return EFI_SUCCESS;
  }

  EFI_STATUS GetPosition(uint64_t* position) const {
    if (node_->IsDirectory()) return EFI_UNSUPPORTED;
    *position = position_;
    return EFI_SUCCESS;
  }

  EFI_STATUS SetPosition(uint64_t position) {
    if (node_->IsDirectory() && position != 0) return EFI_UNSUPPORTED;
    position_ = position == UINT64_MAX ? node_->content.size() : position;
    return EFI_SUCCESS;
  }

  EFI_STATUS GetInfo(const EFI_GUID* kind, size_t* size, void* buffer) const {
    TRY(CheckMedia());
    if (*kind == EFI_FILE_INFO::kGuid) return CopyOut(node_->Describe(), size, buffer);
    if (*kind == EFI_FILE_SYSTEM_VOLUME_LABEL::kGuid) {
      return CopyOut(TerminatedBytes(disk_.label), size, buffer);
    }
    if (*kind != EFI_FILE_SYSTEM_INFO::kGuid) return EFI_UNSUPPORTED;
    const EFI_FILE_SYSTEM_INFO info = {0, disk_.media.ReadOnly, disk_.capacity, disk_.FreeSpace(),
                                       kBlockSize};
    return CopyOut(WithName(info, SIZE_OF_EFI_FILE_SYSTEM_INFO, disk_.label), size, buffer);
  }

  // Renames within the directory, and sets the size and the attributes.
  EFI_STATUS SetInfo(const EFI_GUID* kind, size_t size, const void* buffer) {
    if (*kind != EFI_FILE_INFO::kGuid) return EFI_UNSUPPORTED;
    if (size <= SIZE_OF_EFI_FILE_INFO) return EFI_BAD_BUFFER_SIZE;
    EFI_FILE_INFO info{};
    CopyBytes(MutableBytesOf(info), ViewOf(buffer, size));
    const String path = Utf16FromBytes(ViewOf(buffer, size).subspan(SIZE_OF_EFI_FILE_INFO));
    const StringView name = SplitName(path).second;
    const std::shared_ptr<Node> namesake = disk_.Walk(node_->parent.lock(), name);
    if (namesake && namesake != node_) return EFI_ACCESS_DENIED;
    TRY(Resize(info.FileSize));
    node_->name = name;
    node_->attributes = info.Attribute;
    return EFI_SUCCESS;
  }

  EFI_STATUS Flush() const { return CheckWritable(); }

  Bound<EFI_FILE_PROTOCOL, File> protocol{this};

 private:
  EFI_STATUS CheckMedia() const {
    return disk_.handle_ == plugged_as_ ? EFI_SUCCESS : EFI_NO_MEDIA;
  }

  EFI_STATUS CheckWritable() const {
    TRY(CheckMedia());
    if (disk_.media.ReadOnly) return EFI_WRITE_PROTECTED;
    return writable_ ? EFI_SUCCESS : EFI_ACCESS_DENIED;
  }

  EFI_STATUS Resize(uint64_t size) {
    TRY(CheckWritable());
    if (size > node_->content.size() + disk_.FreeSpace()) return EFI_VOLUME_FULL;
    node_->content.resize(size);
    return EFI_SUCCESS;
  }

  // As on FAT, every directory but the root starts with "." and "..".
  Bytes NextEntry() const {
    const size_t dots = node_ == disk_.root_ ? 0 : 2;
    if (position_ < dots) return Node{String(position_ + 1, u'.')}.Describe();
    if (position_ - dots >= node_->children.size()) return {};
    return node_->children[position_ - dots]->Describe();
  }

  Disk& disk_;
  std::shared_ptr<Node> node_;
  bool writable_;
  EFI_HANDLE plugged_as_;
  uint64_t position_ = 0;
};

Disk::Disk(Bus bus, uint8_t port) : bus_(bus), port_(port), root_(std::make_shared<Node>()) {
  file_system_.Revision = EFI_FILE_PROTOCOL_REVISION;
  FAKE_BIND(file_system_, "File", OpenVolume, TPL_CALLBACK);
  media = {.RemovableMedia = bus == Bus::Usb,
           .MediaPresent = true,
           .LogicalPartition = true,
           .BlockSize = kBlockSize,
           .LastBlock = capacity / kBlockSize - 1};
  block_io_.Media = &media;
  FAKE_UNSUPPORTED(block_io_.Reset);
  FAKE_UNSUPPORTED(block_io_.WriteBlocks);
  block_io_.FlushBlocks = [](auto) { return EFI_SUCCESS; };
  block_io_.ReadBlocks = [](auto, uint32_t, EFI_LBA, size_t size, void* buffer) {
    std::memset(buffer, 0, size);
    return EFI_SUCCESS;
  };
}

Disk::~Disk() = default;

void Disk::Put(StringView path, ByteView content, uint64_t attributes) {
  Make(path, attributes)->content = ToVector(content);
}

void Disk::MakeDirectory(StringView path) { Make(path, EFI_FILE_DIRECTORY); }

std::optional<Bytes> Disk::Content(StringView path) const {
  const std::shared_ptr<Node> node = Walk(root_, path);
  if (!node || node->IsDirectory()) return std::nullopt;
  return node->content;
}

std::vector<String> Disk::List(StringView directory) const {
  std::vector<String> names;
  if (const std::shared_ptr<Node> node = Walk(root_, directory)) {
    for (const auto& child : node->children) names.push_back(child->name);
  }
  return names;
}

void Disk::Plug() {
  Handles& handles = Firmware::Get().handles();
  handle_ = handles.InstallPath(path());
  handles.Install(block_io_, handle_);
  handles.Install(file_system_, handle_);
}

void Disk::Unplug() { Firmware::Get().handles().Remove(std::exchange(handle_, nullptr)); }

Bytes Disk::path() const {
  const bool usb = bus_ == Bus::Usb;
  const Bytes device = usb ? PathNode(MESSAGING_DEVICE_PATH, MSG_USB_DP, Bytes{port_, 0})
                           : PathNode(MESSAGING_DEVICE_PATH, MSG_SATA_DP,
                                      ByteWriter().U16(port_).U16(kNoPortMultiplier).U16(0).View());
  const HARDDRIVE_DEVICE_PATH partition = {
      {MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP, sizeof(partition)},
      1,
      kFirstPartitionBlock,
      media.LastBlock + 1,
      {1, port_},
      kPartitionTableGpt,
      SIGNATURE_TYPE_GUID};
  return Join({PciNodes(usb ? kUsbController : kSataController), device, BytesOf(partition)});
}

size_t Disk::open_files() const { return files_.size(); }

void Disk::PowerOff() {
  if (!files_.empty()) Violation(std::to_string(files_.size()) + " files were left open");
  files_.clear();
}

EFI_STATUS Disk::OpenVolume(EFI_FILE_PROTOCOL** root) {
  if (!plugged()) return EFI_NO_MEDIA;
  *root = OpenNode(root_, true);
  return EFI_SUCCESS;
}

std::shared_ptr<Disk::Node> Disk::Walk(std::shared_ptr<Node> from, StringView path) const {
  if (path.starts_with(u'\\')) from = root_;
  for (const StringView name : Split(path, u'\\')) {
    if (!from) break;
    if (name.empty() || name == u".") continue;
    const auto child = std::ranges::find_if(
        from->children, [&](const auto& candidate) { return SameName(candidate->name, name); });
    if (child != from->children.end()) {
      from = *child;
    } else {
      from = name == u".." ? from->parent.lock() : nullptr;
    }
  }
  return from;
}

std::shared_ptr<Disk::Node> Disk::Make(StringView path, uint64_t attributes) {
  if (path.ends_with(u'\\')) path.remove_suffix(1);
  if (std::shared_ptr<Node> existing = Walk(root_, path)) return existing;
  const auto [directory, name] = SplitName(path);
  return Node::Add(Make(directory, EFI_FILE_DIRECTORY), name, attributes);
}

EFI_FILE_PROTOCOL* Disk::OpenNode(std::shared_ptr<Node> node, bool writable) {
  return &files_.emplace_back(std::make_unique<File>(*this, std::move(node), writable))->protocol;
}

uint64_t Disk::FreeSpace() const { return capacity - std::min(capacity, root_->Used()); }

}  // namespace vorq::fake
