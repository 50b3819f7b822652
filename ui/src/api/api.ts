// The command object: one method per host command, each making exactly one
// call and returning its promise unchanged. It keeps no state and no cache.
import { invoke } from "./invoke";
import type { AuthStatus, Profile } from "./types";

export const api = {
  getProfile: () => invoke<Profile>("get_profile", {}),
  getAuthStatus: () => invoke<AuthStatus>("get_auth_status", {}),
};
