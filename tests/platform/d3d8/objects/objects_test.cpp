// Objects and their lives: textures and their levels, locks, the swap chain's surfaces, and the
// count of living platform objects going back to where it started.
#include "platform/common/ref_counted.h"
#include "platform/seams/adapter_seam.h"
#include "tests/platform/d3d8/d3d8_fixture.h"

namespace quorvale::testing {
namespace {

using platform::LiveObjectCount;

// Asking for 0 levels means the full chain. The longer edge sets its length: 256 halves eight
// times to reach 1, which gives 9 levels. The shorter edge gets to 1 first and stays there, so
// level 7 is 2x1 because 64 >> 7 is 0 and is raised to 1.
TEST_F(DeviceTest, AFullChainHalvesEachEdgeDownToOneByOne) {
  Out<IDirect3DTexture8> texture;
  ASSERT_EQ(device_->CreateTexture(256, 64, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
            S_OK);
  ASSERT_EQ(texture->GetLevelCount(), 9u);
  for (UINT level = 0; level < 9; ++level) {
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(texture->GetLevelDesc(level, &desc), S_OK);
    EXPECT_EQ(desc.Width, std::max(256u >> level, 1u));
    EXPECT_EQ(desc.Height, std::max(64u >> level, 1u));
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(desc.Type, D3DRTYPE_SURFACE);
    // Four bytes a pixel with no padding between rows: level 7, at 2x1, takes 8 bytes.
    EXPECT_EQ(desc.Size, desc.Width * desc.Height * 4);
  }
  D3DSURFACE_DESC desc{};
  // Levels count from 0, so 9 is the first index past the end.
  EXPECT_EQ(texture->GetLevelDesc(9, &desc), D3DERR_INVALIDCALL);
  EXPECT_EQ(texture->GetType(), D3DRTYPE_TEXTURE);
}

// One CreateTexture call that must be refused, along with the adapter setting it is made under.
struct TextureRequest {
  const char* name;
  UINT width, height, levels;
  DWORD usage;
  D3DFORMAT format;
  D3DPOOL pool;
  // Says whether the adapter takes nothing but power-of-two edges. The size limit is the same for
  // all the requests and is set in the test.
  bool pow2_only;
};

class RefusedTexture : public DeviceTest, public ::testing::WithParamInterface<TextureRequest> {};

TEST_P(RefusedTexture, IsNotMade) {
  const TextureRequest& r = GetParam();
  // The profile is in place before the call, as the size rules depend on it: with a maximum of
  // 1024, the request for a width of 2048 is too large.
  seams::AdapterProfile profile;
  profile.pow2_textures_only = r.pow2_only;
  profile.max_texture_size = 1024;
  seams::SetAdapterProfile(profile);
  // A pointer that is neither null nor usable, so the last check proves that the refused call
  // wrote null and did not merely leave the variable alone.
  IDirect3DTexture8* texture = reinterpret_cast<IDirect3DTexture8*>(std::uintptr_t{1});
  EXPECT_EQ(
      device_->CreateTexture(r.width, r.height, r.levels, r.usage, r.format, r.pool, &texture),
      D3DERR_INVALIDCALL);
  EXPECT_EQ(texture, nullptr);
}

// Each request breaks one rule and is otherwise ordinary, so a refusal points at that rule. The
// last one asks for 5 levels where 8x4 has only 4: 8x4, 4x2, 2x1 and 1x1.
INSTANTIATE_TEST_SUITE_P(
    Requests, RefusedTexture,
    ::testing::Values(
        TextureRequest{"OtherFormat", 8, 8, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, false},
        TextureRequest{"DepthFormat", 8, 8, 1, 0, D3DFMT_D16, D3DPOOL_MANAGED, false},
        TextureRequest{"DepthUsage", 8, 8, 1, D3DUSAGE_DEPTHSTENCIL, D3DFMT_A8R8G8B8,
                       D3DPOOL_DEFAULT, false},
        TextureRequest{"ManagedRenderTarget", 8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                       D3DPOOL_MANAGED, false},
        TextureRequest{"UnknownPool", 8, 8, 1, 0, D3DFMT_A8R8G8B8, static_cast<D3DPOOL>(3), false},
        TextureRequest{"NoWidth", 0, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, false},
        TextureRequest{"BeyondTheMaximum", 2048, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, false},
        TextureRequest{"NotAPowerOfTwo", 96, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, true},
        TextureRequest{"MoreLevelsThanAChain", 8, 4, 5, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                       false}),
    [](const ::testing::TestParamInfo<TextureRequest>& c) { return std::string(c.param.name); });

// Halving rounds down, so a height of 5 becomes 2 and a width of 3 becomes 1. The count again
// follows the longer edge, 96.
TEST_F(DeviceTest, NonPowerOfTwoTexturesAreFineUnlessTheAdapterSaysOtherwise) {
  Out<IDirect3DTexture8> texture;
  EXPECT_EQ(device_->CreateTexture(96, 40, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), S_OK);
  EXPECT_EQ(texture->GetLevelCount(), 7u);  // 96x40, 48x20, 24x10, 12x5, 6x2, 3x1, 1x1
}

TEST_F(DeviceTest, LockRectGivesTheLevelsMemoryByRows) {
  Out<IDirect3DTexture8> texture;
  ASSERT_EQ(device_->CreateTexture(16, 8, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), S_OK);
  D3DLOCKED_RECT whole{};
  // Level 1 of a 16x8 texture is 8x4, so its rows are 8 * 4 = 32 bytes apart.
  ASSERT_EQ(texture->LockRect(1, &whole, nullptr, 0), S_OK);
  EXPECT_EQ(whole.Pitch, 8 * 4);
  // Left, top, right, bottom, with the last two exclusive: a bottom of 4 just fits the level's
  // height of 4.
  const RECT part = {3, 2, 5, 4};
  D3DLOCKED_RECT inner{};
  EXPECT_EQ(texture->LockRect(1, &inner, &part, 0), D3DERR_INVALIDCALL);  // already locked
  ASSERT_EQ(texture->UnlockRect(1), S_OK);
  // Locks and unlocks must pair up. The refused inner lock added nothing to undo, so the first
  // unlock already closed the level.
  EXPECT_EQ(texture->UnlockRect(1), D3DERR_INVALIDCALL);

  ASSERT_EQ(texture->LockRect(1, &inner, &part, 0), S_OK);
  // A partial lock keeps the pitch of the whole level and not that of its own 2-pixel width, so
  // the caller steps down through the level's real rows.
  EXPECT_EQ(inner.Pitch, 8 * 4);
  // Row 2 and column 3 lie 2 * 32 + 3 * 4 = 76 bytes in. The whole lock has ended by now and its
  // address is only compared, which needs the level's memory to stay in place from one lock to the
  // next.
  EXPECT_EQ(static_cast<char*>(inner.pBits) - static_cast<char*>(whole.pBits), 2 * 32 + 3 * 4);
  *static_cast<std::uint32_t*>(inner.pBits) = 0xCAFEF00D;
  ASSERT_EQ(texture->UnlockRect(1), S_OK);

  Out<IDirect3DSurface8> level;
  ASSERT_EQ(texture->GetSurfaceLevel(1, &level), S_OK);
  // The value was written through the texture's lock and is read through the surface, so this also
  // shows that both reach the same memory.
  EXPECT_EQ(ReadSurface(level.get()).At(3, 2), 0xCAFEF00Du);
}

TEST_F(DeviceTest, LockRectRefusesRectanglesOutsideTheLevel) {
  Out<IDirect3DTexture8> texture;
  ASSERT_EQ(device_->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), S_OK);
  // On an 8x8 level these are, in order, one column too wide, starting left of the edge, empty
  // because left equals right, and turned around with left beyond right.
  const RECT refused[] = {{0, 0, 9, 8}, {-1, 0, 4, 4}, {4, 4, 4, 6}, {5, 1, 3, 2}};
  for (const RECT& rect : refused) {
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(texture->LockRect(0, &locked, &rect, 0), D3DERR_INVALIDCALL)
        << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
  }
  D3DLOCKED_RECT locked{};
  // The texture was made with one level, so level 1 does not exist.
  EXPECT_EQ(texture->LockRect(1, &locked, nullptr, 0), D3DERR_INVALIDCALL);
}

TEST_F(DeviceTest, WhatCanBeLockedFollowsThePool) {
  Recreate(WindowedParams(16, 16, true));
  Out<IDirect3DTexture8> in_device, in_system;
  ASSERT_EQ(device_->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &in_device), S_OK);
  ASSERT_EQ(device_->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &in_system),
            S_OK);
  D3DLOCKED_RECT locked{};
  // The device is created with a depth buffer so that three kinds of default-pool surface can be
  // compared. A plain default-pool texture and the depth buffer refuse a lock, while the back
  // buffer allows one.
  EXPECT_EQ(in_device->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(in_system->LockRect(0, &locked, nullptr, 0), S_OK);
  in_system->UnlockRect(0);
  EXPECT_EQ(AutoDepth()->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL);
  Out<IDirect3DSurface8> back_buffer;
  device_->GetRenderTarget(&back_buffer);
  EXPECT_EQ(back_buffer->LockRect(&locked, nullptr, 0), S_OK);
  back_buffer->UnlockRect();
}

TEST_F(DeviceTest, ALevelKeepsItsTextureAlive) {
  const int before = LiveObjectCount();
  Out<IDirect3DSurface8> level;
  {
    Out<IDirect3DTexture8> texture;
    ASSERT_EQ(device_->CreateTexture(8, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), S_OK);
    // Level 2 of 8x4 is 2x1. The texture's own reference ends with the block, and the surface has
    // to keep the texture, its memory and its link to the device going.
    ASSERT_EQ(texture->GetSurfaceLevel(2, &level), S_OK);
  }
  EXPECT_GT(LiveObjectCount(), before);
  D3DSURFACE_DESC desc{};
  ASSERT_EQ(level->GetDesc(&desc), S_OK);
  EXPECT_EQ(desc.Width, 2u);
  EXPECT_EQ(desc.Height, 1u);
  Out<IDirect3DDevice8> owner;
  ASSERT_EQ(level->GetDevice(&owner), S_OK);
  EXPECT_EQ(owner.get(), device_);
  // GetDevice hands out a reference, which is given back here. Releasing the level next drops the
  // last hold on the texture, and the count returns to where it was.
  owner.Reset();
  level.Reset();
  EXPECT_EQ(LiveObjectCount(), before);
}

TEST_F(DeviceTest, TheSwapChainsSurfacesDescribeThemselves) {
  D3DPRESENT_PARAMETERS params = WindowedParams(40, 30, true);
  // Set by hand so that the format check below compares with a value chosen in this test.
  params.BackBufferFormat = D3DFMT_A8R8G8B8;
  Recreate(params);
  Out<IDirect3DSurface8> back_buffer;
  ASSERT_EQ(device_->GetRenderTarget(&back_buffer), S_OK);
  D3DSURFACE_DESC desc{};
  back_buffer->GetDesc(&desc);
  EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
  EXPECT_EQ(desc.Usage, DWORD{D3DUSAGE_RENDERTARGET});
  EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
  EXPECT_EQ(desc.Width, 40u);
  EXPECT_EQ(desc.Height, 30u);
  AutoDepth()->GetDesc(&desc);
  EXPECT_EQ(desc.Format, D3DFMT_D24S8);
  EXPECT_EQ(desc.Usage, DWORD{D3DUSAGE_DEPTHSTENCIL});
  EXPECT_EQ(desc.Width, 40u);
}

// The foreign texture is a default-pool render target, which would do both as a texture and as a
// target on its own device. Belonging to another device is thus the one thing left to refuse it
// for.
TEST_F(DeviceTest, ObjectsOfAnotherDeviceAreRefused) {
  Out<IDirect3DDevice8> other;
  D3DPRESENT_PARAMETERS params = WindowedParams(16, 16);
  ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_REF, kTestWindow, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                               &params, &other),
            S_OK);
  Out<IDirect3DTexture8> foreign;
  ASSERT_EQ(other->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                 &foreign),
            S_OK);
  Out<IDirect3DSurface8> level;
  foreign->GetSurfaceLevel(0, &level);
  EXPECT_EQ(device_->SetTexture(0, foreign.get()), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->SetRenderTarget(level.get(), nullptr), D3DERR_INVALIDCALL);
}

// Released in every order, including the device and the Direct3D object before what they made.
struct ReleaseOrder {
  const char* name;
  // Must name each index from 0 to 4 exactly once: a repeat would release an object twice, and a
  // gap would leave one alive.
  std::array<int, 5> order;  // 0 Direct3D, 1 device, 2 texture, 3 level, 4 back buffer
};

class Teardown : public ::testing::TestWithParam<ReleaseOrder> {};

// Builds its own Direct3D object and device instead of using the fixture's, because the test has
// to release them itself and at any point in the order.
TEST_P(Teardown, LeavesNoObjectAlive) {
  const int before = LiveObjectCount();
  IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  ASSERT_NE(d3d, nullptr);
  D3DPRESENT_PARAMETERS params = WindowedParams(16, 16, true);
  IDirect3DDevice8* device = nullptr;
  ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, kTestWindow, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                              &params, &device),
            S_OK);
  IDirect3DTexture8* texture = nullptr;
  ASSERT_EQ(device->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                  &texture),
            S_OK);
  IDirect3DSurface8* level = nullptr;
  IDirect3DSurface8* back_buffer = nullptr;
  texture->GetSurfaceLevel(0, &level);
  device->GetRenderTarget(&back_buffer);
  device->SetTexture(0, texture);  // bindings too must go with the device
  device->SetRenderTarget(level, nullptr);
  // The positions are the numbers used in ReleaseOrder, and released uses them too, so the three
  // must change together.
  IUnknown* objects[] = {d3d, device, texture, level, back_buffer};
  bool released[5] = {};
  for (const int index : GetParam().order) {
    objects[index]->Release();
    released[index] = true;
    // The questions below make sense only once the device has been released. In ProgramsOrder that
    // is the fourth step, in DeviceFirst the first.
    if (!released[1]) continue;
    // What the device left behind is orphaned, not dangling.
    IDirect3DDevice8* owner = device;
    // An object already released must not be called, so its place is filled with the expected
    // answer. In DeviceFirst the first round asks all three objects, and the second skips the
    // level.
    const HRESULT orphaned[] = {released[2] ? D3DERR_INVALIDCALL : texture->GetDevice(&owner),
                                released[3] ? D3DERR_INVALIDCALL : level->GetDevice(&owner),
                                released[4] ? D3DERR_INVALIDCALL : back_buffer->GetDevice(&owner)};
    for (const HRESULT result : orphaned) EXPECT_EQ(result, D3DERR_INVALIDCALL);
    // A refused GetDevice must also clear its output. When all three objects are gone nobody was
    // asked, and owner still has its starting value. The device pointer is just compared here, not
    // used.
    EXPECT_EQ(owner, released[2] && released[3] && released[4] ? device : nullptr);
  }
  EXPECT_EQ(LiveObjectCount(), before);
}

// The orders put the device before, between and after its objects, and the Direct3D object first
// or last, so neither side may rely on the other outliving it.
INSTANTIATE_TEST_SUITE_P(Orders, Teardown,
                         ::testing::Values(ReleaseOrder{"ProgramsOrder", {2, 3, 4, 1, 0}},
                                           ReleaseOrder{"DeviceFirst", {1, 3, 2, 4, 0}},
                                           ReleaseOrder{"DirectFirst", {0, 1, 4, 3, 2}},
                                           ReleaseOrder{"SurfacesLast", {0, 2, 1, 4, 3}}),
                         [](const ::testing::TestParamInfo<ReleaseOrder>& c) {
                           return std::string(c.param.name);
                         });

}  // namespace
}  // namespace quorvale::testing
