--
-- PostgreSQL database cluster dump
--

\restrict cEh5g82JYIpKia2Kao26U2C9PRppofUgtrbJayc4eZ8ctJgQpccKTJ1hBHS5GhH

SET default_transaction_read_only = off;

SET client_encoding = 'UTF8';
SET standard_conforming_strings = on;

--
-- Roles
--

CREATE ROLE postgres;
ALTER ROLE postgres WITH SUPERUSER INHERIT CREATEROLE CREATEDB LOGIN REPLICATION BYPASSRLS;

--
-- User Configurations
--








\unrestrict cEh5g82JYIpKia2Kao26U2C9PRppofUgtrbJayc4eZ8ctJgQpccKTJ1hBHS5GhH

--
-- Databases
--

--
-- Database "template1" dump
--

\connect template1

--
-- PostgreSQL database dump
--

\restrict BLDKNzcIQOg42ICbVsudRQUKhcHb2ZofFuzc5EGcYDBo8DZvQxnFczqURbNQcce

-- Dumped from database version 15.20 (Debian 15.20-0+deb12u1)
-- Dumped by pg_dump version 15.20 (Debian 15.20-0+deb12u1)

SET statement_timeout = 0;
SET lock_timeout = 0;
SET idle_in_transaction_session_timeout = 0;
SET client_encoding = 'UTF8';
SET standard_conforming_strings = on;
SELECT pg_catalog.set_config('search_path', '', false);
SET check_function_bodies = false;
SET xmloption = content;
SET client_min_messages = warning;
SET row_security = off;

--
-- PostgreSQL database dump complete
--

\unrestrict BLDKNzcIQOg42ICbVsudRQUKhcHb2ZofFuzc5EGcYDBo8DZvQxnFczqURbNQcce

--
-- Database "Cabinet Dr O'Neil" dump
--

--
-- PostgreSQL database dump
--

\restrict ZXF1ab4bfR9aMLqV5NNEvDvkxHmokpHDoTVT2jL4ZhIKdaRBeuPauSKF8RYIFyz

-- Dumped from database version 15.20 (Debian 15.20-0+deb12u1)
-- Dumped by pg_dump version 15.20 (Debian 15.20-0+deb12u1)

SET statement_timeout = 0;
SET lock_timeout = 0;
SET idle_in_transaction_session_timeout = 0;
SET client_encoding = 'UTF8';
SET standard_conforming_strings = on;
SELECT pg_catalog.set_config('search_path', '', false);
SET check_function_bodies = false;
SET xmloption = content;
SET client_min_messages = warning;
SET row_security = off;

--
-- Name: Cabinet Dr O'Neil; Type: DATABASE; Schema: -; Owner: postgres
--

CREATE DATABASE "Cabinet Dr O'Neil" WITH TEMPLATE = template0 ENCODING = 'UTF8' LOCALE_PROVIDER = libc LOCALE = 'C.UTF-8';


ALTER DATABASE "Cabinet Dr O'Neil" OWNER TO postgres;

\unrestrict ZXF1ab4bfR9aMLqV5NNEvDvkxHmokpHDoTVT2jL4ZhIKdaRBeuPauSKF8RYIFyz
\encoding SQL_ASCII
\connect -reuse-previous=on "dbname='Cabinet Dr O\'Neil'"
\restrict ZXF1ab4bfR9aMLqV5NNEvDvkxHmokpHDoTVT2jL4ZhIKdaRBeuPauSKF8RYIFyz

SET statement_timeout = 0;
SET lock_timeout = 0;
SET idle_in_transaction_session_timeout = 0;
SET client_encoding = 'UTF8';
SET standard_conforming_strings = on;
SELECT pg_catalog.set_config('search_path', '', false);
SET check_function_bodies = false;
SET xmloption = content;
SET client_min_messages = warning;
SET row_security = off;

SET default_tablespace = '';

SET default_table_access_method = heap;

--
-- Name: e2_pat; Type: TABLE; Schema: public; Owner: postgres
--

CREATE TABLE public.e2_pat (
    pat_id integer NOT NULL,
    pat_lastname text,
    pat_firstname text
);


ALTER TABLE public.e2_pat OWNER TO postgres;

--
-- Data for Name: e2_pat; Type: TABLE DATA; Schema: public; Owner: postgres
--

INSERT INTO public.e2_pat (pat_id, pat_lastname, pat_firstname) VALUES (1, 'Martin', 'Jeanne');


--
-- Name: e2_pat e2_pat_pkey; Type: CONSTRAINT; Schema: public; Owner: postgres
--

ALTER TABLE ONLY public.e2_pat
    ADD CONSTRAINT e2_pat_pkey PRIMARY KEY (pat_id);


--
-- PostgreSQL database dump complete
--

\unrestrict ZXF1ab4bfR9aMLqV5NNEvDvkxHmokpHDoTVT2jL4ZhIKdaRBeuPauSKF8RYIFyz

--
-- Database "E2" dump
--

--
-- PostgreSQL database dump
--

\restrict nRzJXGk5p9ZHyDSN8tdRqBIPtCqHxmmwjt0MovSE16C9iobMbyudb1gRGyleeI8

-- Dumped from database version 15.20 (Debian 15.20-0+deb12u1)
-- Dumped by pg_dump version 15.20 (Debian 15.20-0+deb12u1)

SET statement_timeout = 0;
SET lock_timeout = 0;
SET idle_in_transaction_session_timeout = 0;
SET client_encoding = 'UTF8';
SET standard_conforming_strings = on;
SELECT pg_catalog.set_config('search_path', '', false);
SET check_function_bodies = false;
SET xmloption = content;
SET client_min_messages = warning;
SET row_security = off;

--
-- Name: E2; Type: DATABASE; Schema: -; Owner: postgres
--

CREATE DATABASE "E2" WITH TEMPLATE = template0 ENCODING = 'UTF8' LOCALE_PROVIDER = libc LOCALE = 'C.UTF-8';


ALTER DATABASE "E2" OWNER TO postgres;

\unrestrict nRzJXGk5p9ZHyDSN8tdRqBIPtCqHxmmwjt0MovSE16C9iobMbyudb1gRGyleeI8
\connect "E2"
\restrict nRzJXGk5p9ZHyDSN8tdRqBIPtCqHxmmwjt0MovSE16C9iobMbyudb1gRGyleeI8

SET statement_timeout = 0;
SET lock_timeout = 0;
SET idle_in_transaction_session_timeout = 0;
SET client_encoding = 'UTF8';
SET standard_conforming_strings = on;
SELECT pg_catalog.set_config('search_path', '', false);
SET check_function_bodies = false;
SET xmloption = content;
SET client_min_messages = warning;
SET row_security = off;

SET default_tablespace = '';

SET default_table_access_method = heap;

--
-- Name: e2_pat; Type: TABLE; Schema: public; Owner: postgres
--

CREATE TABLE public.e2_pat (
    pat_id integer NOT NULL,
    pat_lastname text,
    pat_firstname text
);


ALTER TABLE public.e2_pat OWNER TO postgres;

--
-- Data for Name: e2_pat; Type: TABLE DATA; Schema: public; Owner: postgres
--

INSERT INTO public.e2_pat (pat_id, pat_lastname, pat_firstname) VALUES (1, 'Test', 'Patient');


--
-- Name: e2_pat e2_pat_pkey; Type: CONSTRAINT; Schema: public; Owner: postgres
--

ALTER TABLE ONLY public.e2_pat
    ADD CONSTRAINT e2_pat_pkey PRIMARY KEY (pat_id);


--
-- PostgreSQL database dump complete
--

\unrestrict nRzJXGk5p9ZHyDSN8tdRqBIPtCqHxmmwjt0MovSE16C9iobMbyudb1gRGyleeI8

--
-- Database "postgres" dump
--

\connect postgres

--
-- PostgreSQL database dump
--

\restrict oeC6nCe0oVqhih02zVX6tHVZ0eG2ncV0Rd03AFaHlhaFBixTUjOeGMqf4FwN3XB

-- Dumped from database version 15.20 (Debian 15.20-0+deb12u1)
-- Dumped by pg_dump version 15.20 (Debian 15.20-0+deb12u1)

SET statement_timeout = 0;
SET lock_timeout = 0;
SET idle_in_transaction_session_timeout = 0;
SET client_encoding = 'UTF8';
SET standard_conforming_strings = on;
SELECT pg_catalog.set_config('search_path', '', false);
SET check_function_bodies = false;
SET xmloption = content;
SET client_min_messages = warning;
SET row_security = off;

--
-- PostgreSQL database dump complete
--

\unrestrict oeC6nCe0oVqhih02zVX6tHVZ0eG2ncV0Rd03AFaHlhaFBixTUjOeGMqf4FwN3XB

--
-- PostgreSQL database cluster dump complete
--

