#pragma once

class CredentialStore;

// What every credential store must do: store, read back, overwrite, keep items of other accounts and services
// apart, delete, and treat a missing item as no password rather than an error.
void expectCredentialStoreContract(CredentialStore& store);
