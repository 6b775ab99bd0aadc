#pragma once
// How a sign-in with a handed-over token (the redirect after a web sign-in)
// ended: the user is told which.
enum class TokenSignIn {
    signedIn,     // the account server confirmed the token; token and record are stored
    refused,      // the server answered, but not with a user for this token
    unreachable,  // no answer: no connection, a time-out or a server failure (5xx)
    notSaved,     // confirmed, but the sign-in could not be stored: nothing changed
};
