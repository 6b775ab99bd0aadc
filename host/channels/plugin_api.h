/*
 * The C interface between the Tavlen host and its native plug-in libraries.
 *
 * A plug-in library exports one function, "<Name>RegisterWithRegistrar"
 * (C linkage), which the host calls once on its UI thread with a registrar
 * handle. Everything a plug-in needs of the host is reached through the
 * function table behind that handle, so a plug-in links against nothing of
 * the host (and builds for Windows with the C++ standard library alone).
 *
 * Messages are byte arrays routed by channel name. Handlers are called on the
 * host's UI thread, and a plug-in calls these functions only from that thread.
 */
#ifndef TAVLEN_PLUGIN_API_H
#define TAVLEN_PLUGIN_API_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TAVLEN_PLUGIN_API_VERSION 1

/* One incoming message waiting for its answer. Answered exactly once with
 * tavlenSendResponse, which releases it. */
typedef struct TavlenResponseHandle TavlenResponseHandle;

/* A message from the application on a channel the plug-in handles. */
typedef void (*TavlenMessageCallback)(const uint8_t *message, size_t size, TavlenResponseHandle *response,
                                      void *user_data);
/* The application's answer to a message the plug-in sent (size 0: no answer). */
typedef void (*TavlenReplyCallback)(const uint8_t *reply, size_t size, void *user_data);
/* A watched file descriptor has data to read. */
typedef void (*TavlenFdCallback)(int fd, void *user_data);
/* Destroys an object that the registrar owns. */
typedef void (*TavlenDestroyCallback)(void *object);

typedef struct TavlenPluginRegistrar {
    uint32_t struct_size; /* sizeof(TavlenPluginRegistrar) as the host knows it */
    uint32_t version;     /* TAVLEN_PLUGIN_API_VERSION */
    void *host;           /* opaque; the first argument of every function below */

    /* Sets the plug-in's handler of a channel; a null callback removes it. */
    void (*set_message_handler)(void *host, const char *channel, TavlenMessageCallback callback, void *user_data);
    /* Sends a message to the application's handler of a channel. A message of
     * size 0 ends an event stream. reply may be null. Returns whether the
     * application had a handler. */
    int (*send_message)(void *host, const char *channel, const uint8_t *message, size_t size,
                        TavlenReplyCallback reply, void *user_data);
    /* Answers a message (size 0: not implemented) and releases the handle. */
    void (*send_response)(void *host, TavlenResponseHandle *response, const uint8_t *data, size_t size);
    /* Hands an object to the registrar, which destroys it when the host shuts
     * its plug-ins down (in the reverse order of adding). */
    void (*add_plugin)(void *host, void *plugin, TavlenDestroyCallback destroy);
    /* Watches a file descriptor for reading on the UI thread. Returns a watch
     * id above 0, or 0 when the host cannot watch descriptors. */
    int (*watch_fd)(void *host, int fd, TavlenFdCallback callback, void *user_data);
    void (*unwatch_fd)(void *host, int watch_id);
} TavlenPluginRegistrar;

typedef TavlenPluginRegistrar *TavlenPluginRegistrarRef;

/* The signature of a plug-in's exported registration function. */
typedef void (*TavlenRegisterWithRegistrar)(TavlenPluginRegistrarRef registrar);

static inline void tavlenSetMessageHandler(TavlenPluginRegistrarRef r, const char *channel,
                                           TavlenMessageCallback callback, void *user_data)
{
    r->set_message_handler(r->host, channel, callback, user_data);
}

static inline int tavlenSendMessage(TavlenPluginRegistrarRef r, const char *channel, const uint8_t *message,
                                    size_t size, TavlenReplyCallback reply, void *user_data)
{
    return r->send_message(r->host, channel, message, size, reply, user_data);
}

static inline void tavlenSendResponse(TavlenPluginRegistrarRef r, TavlenResponseHandle *response,
                                      const uint8_t *data, size_t size)
{
    r->send_response(r->host, response, data, size);
}

static inline void tavlenAddPlugin(TavlenPluginRegistrarRef r, void *plugin, TavlenDestroyCallback destroy)
{
    r->add_plugin(r->host, plugin, destroy);
}

static inline int tavlenWatchFd(TavlenPluginRegistrarRef r, int fd, TavlenFdCallback callback, void *user_data)
{
    return r->watch_fd ? r->watch_fd(r->host, fd, callback, user_data) : 0;
}

static inline void tavlenUnwatchFd(TavlenPluginRegistrarRef r, int watch_id)
{
    if (r->unwatch_fd && watch_id > 0)
        r->unwatch_fd(r->host, watch_id);
}

#if defined(_WIN32)
#define TAVLEN_PLUGIN_EXPORT __declspec(dllexport)
#else
#define TAVLEN_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
}
#endif

#endif /* TAVLEN_PLUGIN_API_H */
