#pragma once
// An SQLite VFS over the default one that can kill the process at a chosen write, sync or truncate of any
// store file: the kill lands inside the store's write, between the steps SQLite takes to commit.

namespace harness {

/// Registers the VFS as the default one.
void InstallKillVfs();
/// From now on, the `op`th write, sync or truncate ends the process with SIGKILL (before it reaches the
/// file when `before`, else just after).
void ArmKill(int op, bool before);
void DisarmKill();

}  // namespace harness
